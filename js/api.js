// numerant for JavaScript: numbers from any base from 2 to 36 to any other,
// sign and fraction included, with the digits of the x87's 80-bit
// arithmetic, from the same engine as the numerant programs (compiled to
// WebAssembly, inside this package).
//
// This is the package without a top-level await: index.js (the ES module,
// which awaits ready()), index.cjs (the CommonJS one, generated from this
// file by tools/commonjs.mjs) and bundlers' builds for a <script> or an
// older target all run it. Where WebAssembly compiles synchronously (node,
// a worker) the engine is ready as soon as this module has loaded; in a
// browser's main thread, which compiles large modules only asynchronously,
// a call made before ready() has resolved throws, saying so.
import engineBase64 from './engine.js';

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The engine's version, "MAJOR.MINOR.PATCH" (once the engine is ready). */
export let version = '';

// A page whose Content-Security-Policy does not allow WebAssembly gets this
// instead of the browser's own error, which names no remedy.
function explained(error) {
  const text = String(error && error.message);
  if (!/Content Security Policy|unsafe-eval|CSP/i.test(text)) return error;
  return new Error("numerant: this page's Content-Security-Policy does not allow WebAssembly: " +
    "add 'wasm-unsafe-eval' to its script-src", { cause: error });
}

// The engine once it has started (engineOf), and why it did not start at
// once where it did not: a compilation the platform does only
// asynchronously, or a failure of its own.
let engine = null;
let starting = null;
let startFailure = null;

function started(instance) {
  if (engine !== null) return;
  engine = engineOf(instance);
  version = readZeroTerminated(engine, engine.exports.numerant_version());
}

/**
 * Resolves when the engine is ready; every function is synchronous from
 * then on. Needed only where the package was loaded without its top-level
 * await (a bundle for a <script>, or for a target before ES2022) in a
 * browser's main thread: `await ready()` once, before the first call.
 */
export function ready() {
  if (engine !== null) return Promise.resolve();
  if (starting === null) {
    starting = WebAssembly.instantiate(decodeBase64(engineBase64), {}).then(
      ({ instance }) => started(instance),
      (error) => { starting = null; throw explained(error); });
  }
  return starting;
}

// The engine, or the reason there is none yet.
function needEngine() {
  if (engine !== null) return engine;
  if (startFailure !== null) {
    throw new Error(`numerant: the engine could not start: ${startFailure.message}`, { cause: startFailure });
  }
  throw new Error('numerant: the engine is still loading: await ready() before the first call ' +
    '(a browser compiles WebAssembly asynchronously)');
}

const PAGE = 65536;

// The engine's layout (its numerant_layout_* functions), by name.
function layoutOf(exports) {
  const layout = new Map();
  const count = exports.numerant_layout_count();
  const memoryBytes = new Uint8Array(exports.memory.buffer);
  for (let i = 0; i < count; ++i) {
    let end = exports.numerant_layout_name(i);
    const start = end;
    while (memoryBytes[end] !== 0) ++end;
    layout.set(String.fromCharCode(...memoryBytes.subarray(start, end)), exports.numerant_layout_value(i));
  }
  return layout;
}

// An engine this package cannot read, or one whose limits are not those
// this package says it has, stops it at once rather than misreading it.
function layoutMismatch(what) {
  return new Error(`numerant: the engine does not match this package: ${what}`);
}

// The engine's entries this package relies on, each checked.
function entry(layout, name, { aligned = false } = {}) {
  const value = layout.get(name);
  if (value === undefined) throw layoutMismatch(`it has no ${name}`);
  if (aligned && value % 4 !== 0) throw layoutMismatch(`${name} is ${value}, not a multiple of 4`);
  return value;
}

// The engine as this package drives it, made once from the module's
// instance: its exports; where the scratch space above the module's own
// stack and data lies (the verdict, the result, the values read, the two
// sizes the run functions write, then the texts, growing the memory as
// needed) and where the C structs' fields lie in it, all from the engine's
// own layout; and the memory's views, which only reserve() changes.
function engineOf(instance) {
  const exports = instance.exports;
  // A WASI reactor: initialised once, before any other call.
  exports._initialize();
  const layout = layoutOf(exports);
  if (entry(layout, 'size_t.size') !== 4 || entry(layout, 'pointer.size') !== 4) {
    throw layoutMismatch('its size_t and pointers are not 4 bytes');
  }
  for (const [name, ours] of [['min_base', MIN_BASE], ['max_base', MAX_BASE],
    ['max_number_length', MAX_NUMBER_LENGTH], ['converted', 0]]) {
    if (entry(layout, name) !== ours) throw layoutMismatch(`its ${name} is ${layout.get(name)}, this package's ${ours}`);
  }
  const reasons = [null];
  const reasonCodes = new Map();
  for (const [name, code] of layout) {
    if (name.startsWith('refusal.')) {
      reasons[code] = name.slice('refusal.'.length);
      reasonCodes.set(reasons[code], code);
    }
  }
  const round = (n) => (n + 15) & ~15;
  const resultCapacity = entry(layout, 'result_capacity');
  const verdict = round(exports.__heap_base.value);
  const result = round(verdict + entry(layout, 'verdict.size'));
  const value = round(result + resultCapacity);
  const fields = round(value + entry(layout, 'number_value.size'));
  const names = round(fields + entry(layout, 'part_fields.size'));
  const report = round(names + entry(layout, 'refusal_names.size'));
  const messagesCapacity = entry(layout, 'messages_line_capacity');
  const messages = round(report + entry(layout, 'report.size'));
  const sizes = round(messages + messagesCapacity);
  // Word indexes (of `words`) of the verdict's fields.
  const word = (name) => (verdict + entry(layout, name, { aligned: true })) >> 2;
  const self = {
    exports,
    memory: exports.memory,
    stackTop: exports.__stack_pointer.value,
    verdict,
    verdictSize: entry(layout, 'verdict.size'),
    result,
    resultCapacity,
    value,
    sizes,
    text: sizes + 16,
    reasons,
    reasonCodes,
    refusalWord: word('verdict.refusal'),
    surplusWord: word('verdict.surplus_radix_points'),
    radixPointsWord: word('verdict.radix_points'),
    positionWord: word('verdict.position'),
    lengthWord: word('verdict.length'),
    resultLengthWord: word('verdict.result_length'),
    // Byte offsets of a part value's fields and a number value's.
    partValue: entry(layout, 'part_value.value'),
    partSignExponent: entry(layout, 'part_value.sign_exponent'),
    partSignificand: entry(layout, 'part_value.significand'),
    integerPart: entry(layout, 'number_value.integer_part'),
    fractionPart: entry(layout, 'number_value.fraction_part'),
    // A part's decoded fields, written by numerant_decode_part.
    fields,
    fieldNegative: entry(layout, 'part_fields.negative'),
    fieldBiasedExponent: entry(layout, 'part_fields.biased_exponent'),
    fieldExponent: entry(layout, 'part_fields.exponent'),
    fieldSignificand: entry(layout, 'part_fields.significand'),
    fieldZero: entry(layout, 'part_fields.zero'),
    decimalCapacity: entry(layout, 'decimal_capacity'),
    // The names a refusal's sentence is built around, and one number's
    // report with its messages line.
    names,
    nameOffsets: Object.fromEntries(['number', 'length', 'shown', 'unit', 'input_base', 'output_base',
      'character', 'position'].map((name) => [name, entry(layout, `refusal_names.${name}`, { aligned: true })])),
    shownCharacters: entry(layout, 'shown_characters'),
    report,
    reportOffsets: Object.fromEntries(['status', 'verdict', 'input_base', 'output_base', 'line_length',
      'number_start', 'digits_start', 'digits_length', 'messages_length'].map((name) => [name, entry(layout, `report.${name}`, { aligned: true })])),
    reportLineRoom: entry(layout, 'report_line_room'),
    messages,
    messagesCapacity,
    size: 0,
    bytes: null,
    words: null,
    view: null,
    textBytes: null, // where convert writes its text
    nodeBytes: null, // in node, a Buffer over the memory (see readAscii)
  };
  reserve(self, self.text + PAGE);
  return self;
}

// Every public function that calls the engine is made through this one
// guard: after a call that did not return (a trap), the engine's stack
// pointer is where the call left it, a frame or more below its top, and it
// is set back here, as no call of the engine is under way once control is
// back. (An error of this package's own, thrown before any call, finds the
// pointer at its top already.)
function guarded(call) {
  const name = call.name;
  return {
    [name](a, b, c) {
      try {
        return call(a, b, c);
      } catch (error) {
        if (engine !== null) engine.exports.__stack_pointer.value = engine.stackTop;
        throw error;
      }
    },
  }[name];
}

// Only this module grows the memory (the engine allocates nothing), so
// the views change only here.
function reserve(e, end) {
  if (end <= e.size) return;
  if (end > e.memory.buffer.byteLength) {
    e.memory.grow(Math.ceil((end - e.memory.buffer.byteLength) / PAGE));
  }
  e.size = e.memory.buffer.byteLength;
  e.bytes = new Uint8Array(e.memory.buffer);
  e.words = new Uint32Array(e.memory.buffer);
  e.view = new DataView(e.memory.buffer);
  e.textBytes = roomAt(e, e.text);
  e.nodeBytes = typeof Buffer === 'function' ? Buffer.from(e.memory.buffer) : null;
}

// The memory from `at` for the encoder to write into, its last byte left
// for a zero: at most 2^31 - 1 bytes, for past that node's encodeInto
// writes nothing at all (so a memory grown past 2 GiB would give every
// later text as empty).
const MOST_ENCODED_INTO = 2 ** 31 - 1;
function roomAt(e, at) {
  return e.bytes.subarray(at, Math.min(e.size - 1, at + MOST_ENCODED_INTO));
}

// Texts up to this length are copied in by hand, longer ones by the encoder.
const SHORT_TEXT = 16;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Writes `text` as UTF-8 at `at`, room left for a zero byte after it;
// returns its length in bytes. A short ASCII text byte by byte; anything
// else through the encoder, which is faster on long texts. The memory grows
// by the text's length, and by more only for the characters past ASCII
// (up to 3 bytes each): the engine's memory never shrinks.
function writeText(e, text, at) {
  const n = text.length;
  reserve(e, at + n + 1);
  if (n <= SHORT_TEXT) {
    const b = e.bytes;
    let i = 0;
    for (; i < n; ++i) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) break;
      b[at + i] = code;
    }
    if (i === n) return n;
  }
  // Into the memory there is, less the zero byte's room.
  const { read, written } = encoder.encodeInto(text, at === e.text ? e.textBytes : roomAt(e, at));
  if (read === n) return written;
  // The rest, where the room ran out: at most 3 bytes for each unit left.
  reserve(e, at + written + 3 * (n - read) + 1);
  return written + encoder.encodeInto(text.slice(read), roomAt(e, at + written)).written;
}

// ASCII bytes as a string: up to 8 of them (`14.5` to base 2 is 6) as the
// arguments of one call, written out (a seventh off such a call); up to
// SHORT_RESULT through an array of their codes (one kept for each length,
// so nothing is allocated); more through the decoder, which is faster on
// long texts; in node, past SHORT_NODE_RESULT of them, as a Buffer reads
// them, faster than both (an eighth off a call whose result has 27 digits).
const SHORT_RESULT = 40;
const SHORT_NODE_RESULT = 16;
const codes = Array.from({ length: SHORT_RESULT + 1 }, (_, n) => new Array(n).fill(0));
function readAscii(e, at, length) {
  const b = e.bytes;
  switch (length) {
    case 0: return '';
    case 1: return String.fromCharCode(b[at]);
    case 2: return String.fromCharCode(b[at], b[at + 1]);
    case 3: return String.fromCharCode(b[at], b[at + 1], b[at + 2]);
    case 4: return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]);
    case 5: return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4]);
    case 6: return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4], b[at + 5]);
    case 7:
      return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4], b[at + 5], b[at + 6]);
    case 8:
      return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4], b[at + 5], b[at + 6],
        b[at + 7]);
    default: break;
  }
  if (e.nodeBytes !== null && length > SHORT_NODE_RESULT) {
    return e.nodeBytes.toString('latin1', at, at + length);
  }
  if (length > SHORT_RESULT) return decoder.decode(b.subarray(at, at + length));
  const array = codes[length];
  for (let i = 0; i < length; ++i) array[i] = b[at + i];
  return String.fromCharCode.apply(null, array);
}

function readZeroTerminated(e, at) {
  const b = e.bytes;
  let end = at;
  while (b[end] !== 0) ++end;
  return readAscii(e, at, end - at);
}

/** The smallest and largest bases, and the longest number text converted. */
// The engine's own, checked when it starts.
export const MIN_BASE = 2;
export const MAX_BASE = 36;
export const MAX_NUMBER_LENGTH = 81;

// A base as the engine takes it: an integer from 2 to 36 is itself; any
// other number becomes 0, which the engine refuses as it refuses every base
// outside 2..36. Nothing is truncated or wrapped.
function engineBase(base, name) {
  if (typeof base !== 'number') {
    throw new TypeError(`${name} must be a number, not ${typeof base}`);
  }
  return Number.isInteger(base) && base >= MIN_BASE && base <= MAX_BASE ? base : 0;
}

function checkText(text) {
  if (typeof text !== 'string') {
    throw new TypeError(`the number must be a string, not ${text === null ? 'null' : typeof text}`);
  }
}

const messageCache = new Map();

// The array made at its full length: grown push by push, 10^7 messages
// would leave three times the array's size behind them.
function messagesOfVerdict(e) {
  const count = e.exports.numerant_message_count(e.verdict);
  const messages = new Array(count);
  for (let i = 0; i < count; ++i) {
    const pointer = e.exports.numerant_message_text(e.verdict, i);
    let message = messageCache.get(pointer);
    if (message === undefined) {
      message = readZeroTerminated(e, pointer);
      messageCache.set(pointer, message);
    }
    messages[i] = message;
  }
  return messages;
}

// The index in `text` (UTF-16 code units) of the character whose UTF-8
// encoding starts at byte `offset`.
function stringIndex(text, offset) {
  let bytesSeen = 0;
  let i = 0;
  while (i < text.length && bytesSeen < offset) {
    const code = text.codePointAt(i);
    bytesSeen += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    i += code > 0xffff ? 2 : 1;
  }
  return i;
}

// The refusal in the verdict, as a plain object.
function refusalOfVerdict(e, inputBase, outputBase, text) {
  const { words } = e;
  const reason = e.reasons[words[e.refusalWord]];
  const refusal = {
    reason,
    messages: messagesOfVerdict(e),
    inputBase,
    outputBase,
    text,
    surplusRadixPoints: words[e.surplusWord],
  };
  if (reason === 'radix-points') refusal.radixPoints = words[e.radixPointsWord];
  if (reason === 'digit') {
    refusal.position = stringIndex(text, words[e.positionWord]);
    refusal.character = String.fromCodePoint(text.codePointAt(refusal.position));
  }
  if (reason === 'length') refusal.length = words[e.lengthWord];
  return refusal;
}

/**
 * A number the engine refused, with the reason and the program's messages
 * for it. Its `message` is the engine's sentence for the refusal:
 *
 *   cannot convert "12A" from base 10 to base 2: "A" at index 2: Digits in
 *   Input number must be between zero and (Input base - 1). Invalid digit(s).
 *
 * built around this package's own literals: the number as JSON writes it
 * (its first characters where it is long), the bases as String() writes
 * them, the refused character as JSON writes it.
 */
const refusalLine = guarded(function refusalLine(refusal) {
  const e = needEngine();
  // A verdict of the reason and the surplus radix points (all the words
  // depend on) in the scratch space.
  e.words.fill(0, e.verdict >> 2, (e.verdict + e.verdictSize) >> 2);
  e.words[e.refusalWord] = e.reasonCodes.get(refusal.reason) ?? 0;
  const surplus = refusal.surplusRadixPoints ?? 0;
  e.words[e.surplusWord] = Number.isInteger(surplus) && surplus >= 0 && surplus <= 0xFFFFFFFF ? surplus : 0;
  // The names, each zero-terminated in the text area, and their pointers.
  e.words.fill(0, e.names >> 2, (e.names + e.nameOffsets.position + 4) >> 2);
  const name = (field) => (e.names + e.nameOffsets[field]) >> 2;
  let at = e.text;
  const put = (field, literal) => {
    e.words[name(field)] = at;
    at += writeText(e, literal, at);
    e.bytes[at++] = 0;
  };
  const { text } = refusal;
  if (typeof text === 'string') {
    const shown = Math.min(text.length, e.shownCharacters);
    put('number', JSON.stringify(text.slice(0, shown)));
    e.words[name('length')] = text.length;
    e.words[name('shown')] = shown;
  }
  put('input_base', String(refusal.inputBase));
  put('output_base', String(refusal.outputBase));
  if (refusal.reason === 'digit' && refusal.character !== undefined) {
    put('character', JSON.stringify(refusal.character));
    e.words[name('position')] = refusal.position;
  }
  const line = (at + 3) & ~3;
  const room = e.messagesCapacity + at - e.text;
  reserve(e, line + room);
  const length = e.exports.numerant_refusal_sentence(e.verdict, e.names, line, room);
  return decoder.decode(e.bytes.subarray(line, line + Math.min(length, room - 1)));
});

export class RefusalError extends Error {
  constructor(refusal) {
    super(refusalLine(refusal));
    this.name = 'RefusalError';
    Object.assign(this, refusal);
  }
}

// One conversion; the status, with the digits at e.result or the verdict.
function convertIntoMemory(e, inputBase, outputBase, text) {
  const length = writeText(e, text, e.text);
  const input = engineBase(inputBase, 'the input base');
  const output = engineBase(outputBase, 'the output base');
  return e.exports.numerant_convert(input, output, e.text, length, e.result, e.resultCapacity, e.verdict);
}

/**
 * Converts `text`, a number written in `inputBase`, to its digits in
 * `outputBase`. Throws a RefusalError for a base that is not an integer
 * from 2 to 36 or a text that is not a number of the input base, and a
 * TypeError for a base that is not a number or a text that is not a string.
 */
export const convert = guarded(function convert(inputBase, outputBase, text) {
  const e = needEngine();
  checkText(text);
  if (convertIntoMemory(e, inputBase, outputBase, text) === 0) {
    return readAscii(e, e.result, e.words[e.resultLengthWord]);
  }
  throw new RefusalError(refusalOfVerdict(e, inputBase, outputBase, text));
});

/**
 * As convert, without throwing for a refused number:
 * `{ ok: true, digits }` or `{ ok: false, refusal }`.
 */
export const tryConvert = guarded(function tryConvert(inputBase, outputBase, text) {
  const e = needEngine();
  checkText(text);
  if (convertIntoMemory(e, inputBase, outputBase, text) === 0) {
    return { ok: true, digits: readAscii(e, e.result, e.words[e.resultLengthWord]) };
  }
  return { ok: false, refusal: refusalOfVerdict(e, inputBase, outputBase, text) };
});

// A part value as the engine decodes it: its fields, and its double's
// exact decimal (written into the result's room, which the longest holds
// once the memory has room for it).
function partAt(e, at) {
  const decimal = e.text;
  reserve(e, decimal + e.decimalCapacity);
  const length = e.exports.numerant_decode_part(at, e.fields, decimal, e.decimalCapacity);
  return {
    value: e.view.getFloat64(at + e.partValue, true),
    sign: e.view.getInt32(e.fields + e.fieldNegative, true),
    exponent: e.view.getUint32(e.fields + e.fieldBiasedExponent, true),
    unbiasedExponent: e.view.getInt32(e.fields + e.fieldExponent, true),
    significand: e.view.getBigUint64(e.fields + e.fieldSignificand, true),
    zero: e.view.getInt32(e.fields + e.fieldZero, true) !== 0,
    decimal: readAscii(e, decimal, length),
  };
}

/**
 * The two values the conversion reads from `text` in `inputBase`, before it
 * writes a digit: for the integer part and the fraction part, the double
 * (`value`) and its exact decimal (`decimal`: every digit, as a string),
 * and the same value in the x87's 80-bit format as the engine decodes it
 * (`sign`, the biased 15-bit `exponent`, the `unbiasedExponent` of the
 * significand's top bit, the 64-bit `significand` as a BigInt with its
 * explicit top bit, and `zero`). Throws as convert does.
 */
export const readNumber = guarded(function readNumber(inputBase, text) {
  const e = needEngine();
  checkText(text);
  const length = writeText(e, text, e.text);
  const base = engineBase(inputBase, 'the input base');
  if (e.exports.numerant_read_number(base, e.text, length, e.value, e.verdict) !== 0) {
    throw new RefusalError(refusalOfVerdict(e, inputBase, undefined, text));
  }
  return { integerPart: partAt(e, e.value + e.integerPart), fractionPart: partAt(e, e.value + e.fractionPart) };
});

/**
 * Everything the program shows of one number, as `numerant INPUT OUTPUT
 * TEXT` would, with the bases given as the program's arguments are (texts,
 * read as readBase reads them): `{ converted, line, digits, messages,
 * inputBase, outputBase, numberStart, numberEnd, digitsStart, refusal }`.
 * `line` is the report line without its line feed ("(10) : 14.5 -> (2) :
 * 1110.1" or "(10) : 12A -> ?"), the number as typed from `numberStart` to
 * `numberEnd` in it, the digits from `digitsStart`; `digits` the digits
 * (null for a refused number, and so `digitsStart`), `messages` the
 * program's messages on one line as the engine joins them ('' for a number
 * converted), `refusal` the Refusal of a refused number. Throws a
 * TypeError for a base or a text that is not a string; a zero character is
 * no digit, refused as any other.
 */
export const report = guarded(function report(inputBase, outputBase, text) {
  const e = needEngine();
  for (const [what, value] of [['the input base', inputBase], ['the output base', outputBase]]) {
    if (typeof value !== 'string') {
      throw new TypeError(`${what} must be a string, not ${value === null ? 'null' : typeof value}`);
    }
  }
  checkText(text);
  // The number, then each base with its zero byte, then the line's room.
  const length = writeText(e, text, e.text);
  const input = e.text + length;
  let at = input + writeText(e, inputBase, input);
  e.bytes[at++] = 0;
  const output = at;
  at += writeText(e, outputBase, output);
  e.bytes[at++] = 0;
  const line = at;
  const room = length + e.reportLineRoom;
  reserve(e, line + room);
  const status = e.exports.numerant_report_number(input, output, e.text, length, line, room,
    e.messages, e.messagesCapacity, e.report);
  const field = (name) => e.view.getUint32(e.report + e.reportOffsets[name], true);
  const signed = (name) => e.view.getInt32(e.report + e.reportOffsets[name], true);
  const lineLength = field('line_length');
  const converted = status === 0;
  const result = {
    converted,
    line: converted ? readAscii(e, line, lineLength) : decoder.decode(e.bytes.subarray(line, line + lineLength)),
    digits: converted ? readAscii(e, line + field('digits_start'), field('digits_length')) : null,
    messages: readAscii(e, e.messages, Math.min(field('messages_length'), e.messagesCapacity - 1)),
    inputBase: signed('input_base'),
    outputBase: signed('output_base'),
    // Where the number stands in the line, as string indexes: the line's
    // first piece is ASCII, and a converted line is ASCII throughout.
    numberStart: field('number_start'),
    numberEnd: field('number_start') + text.length,
    digitsStart: converted ? field('digits_start') : null,
  };
  if (!converted) {
    // The report's verdict where convert's lies, for the Refusal.
    const verdict = e.report + e.reportOffsets.verdict;
    e.bytes.copyWithin(e.verdict, verdict, verdict + e.verdictSize);
    result.refusal = refusalOfVerdict(e, result.inputBase, result.outputBase, text);
  }
  return result;
});

/**
 * A base argument as the program reads it (and `run` reads its first two):
 * white space skipped, one optional sign, the decimal digits up to the first
 * other character (none: 0), and the low 16 bits of that value as a signed
 * number, so ' 16abc' is 16, '65546' is 10 and '1e1' is 1. What is not a
 * base from 2 to 36 is then refused by the conversion.
 */
export const readBase = guarded(function readBase(text) {
  const e = needEngine();
  if (typeof text !== 'string') {
    throw new TypeError(`the base must be a string, not ${text === null ? 'null' : typeof text}`);
  }
  const length = writeText(e, text, e.text);
  e.bytes[e.text + length] = 0;
  return e.exports.numerant_read_base(e.text);
});

/**
 * The program in a function: for the arguments after the program's name,
 * exactly what numerant-186 writes on standard output and standard error,
 * and its exit status (the count of numbers converted, modulo 256).
 * `programName` is the name the help text shows (default 'numerant').
 */
export const run = guarded(function run(args, { programName = 'numerant' } = {}) {
  const e = needEngine();
  if (args === null || typeof args !== 'object' || typeof args[Symbol.iterator] !== 'function') {
    throw new TypeError('the arguments must be an array of strings');
  }
  const argv = [programName, ...args];
  // Each named as the caller wrote it: programName, or args[i] counted from
  // 0 (as in Python's run).
  argv.forEach((argument, i) => {
    const what = i === 0 ? 'programName' : `args[${i - 1}]`;
    if (typeof argument !== 'string') throw new TypeError(`${what} must be a string`);
    if (argument.includes('\0')) {
      throw new TypeError(`${what} holds a zero character, which no command line can`);
    }
  });
  // The texts, each with its zero byte, then the pointers to them.
  const starts = [];
  let at = e.text;
  for (const argument of argv) {
    starts.push(at);
    at += writeText(e, argument, at);
    e.bytes[at++] = 0;
  }
  const pointers = (at + 3) & ~3;
  reserve(e, pointers + 4 * argv.length);
  starts.forEach((start, i) => { e.words[(pointers >> 2) + i] = start; });
  const outputSize = e.sizes;
  const errorSize = e.sizes + 4;
  e.exports.numerant_run_capacity(argv.length, pointers, outputSize, errorSize);
  const outputCapacity = e.words[outputSize >> 2];
  const errorCapacity = e.words[errorSize >> 2];
  const output = pointers + 4 * argv.length;
  const error = output + outputCapacity;
  // The engine addresses 4 GiB: a bound past it (given as the largest
  // size_t, never wrapped) or memory the platform will not grant is
  // refused here, before anything runs.
  const tooMuch = () => new RangeError('numerant: run: the output for these arguments could ' +
    'exceed the memory the engine can address (4 GiB)');
  if (error + errorCapacity > 0xFFFFFFFF) throw tooMuch();
  // Output no string can hold is refused before the memory grows for it
  // (the capacities are the run's exact lengths): the engine's memory never
  // shrinks, and would be kept for nothing.
  if (outputCapacity > MOST_DECODED) throw tooLong(outputCapacity, 'standard output');
  if (errorCapacity > MOST_DECODED) throw tooLong(errorCapacity, 'standard error');
  try {
    reserve(e, error + errorCapacity);
  } catch (cause) {
    if (cause instanceof RangeError) throw tooMuch();
    throw cause;
  }
  const status = e.exports.numerant_run(argv.length, pointers, output, outputCapacity, outputSize,
    error, errorCapacity, errorSize);
  return {
    stdout: decodeOutput(e, output, e.words[outputSize >> 2], 'standard output'),
    stderr: decodeOutput(e, error, e.words[errorSize >> 2], 'standard error'),
    status,
  };
});

// What the program wrote on one stream as a string, or the package's own
// error where it is longer than a JavaScript string can be.
// (Past 2^31 - 1 bytes V8's decoder does not throw but ends the process,
// so a length there is answered before it is asked.)
const MOST_DECODED = 2 ** 31 - 1;

function tooLong(length, stream, cause) {
  return new RangeError(`numerant: run: the program's ${stream} (${length} ` +
    'bytes) is longer than a JavaScript string can be', { cause });
}

function decodeOutput(e, at, length, stream) {
  if (length > MOST_DECODED) throw tooLong(length, stream);
  try {
    return decoder.decode(e.bytes.subarray(at, at + length));
  } catch (cause) {
    // V8's own RangeError, or node's decoder's ERR_STRING_TOO_LONG.
    if (!(cause instanceof RangeError) && cause?.code !== 'ERR_STRING_TOO_LONG') throw cause;
    throw tooLong(length, stream, cause);
  }
}

// Last, when everything above is defined: the engine compiled and
// instantiated at once where the platform allows it. A browser's main
// thread refuses to compile a module this large (a RangeError from
// WebAssembly.Module): there ready() does it. Any other failure (its
// memory refused under an address-space limit, say) is the start's own,
// and every call says so, as ready() does.
try {
  started(new WebAssembly.Instance(new WebAssembly.Module(decodeBase64(engineBase64)), {}));
} catch (error) {
  if (!(error instanceof RangeError || error instanceof WebAssembly.CompileError)) throw error;
  if (!String(error.message).startsWith('WebAssembly.Module()')) startFailure = explained(error);
}
