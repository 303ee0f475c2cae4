// The engine module under calls that trap, and the package over it: the
// module's stack lies below its data, so a stack that traps leave lowered
// runs off the memory's start and never into its tables; the package sets
// the stack back after any call of its own that traps; and the package
// starts only on an engine whose layout (told by the engine itself, by
// name) it can read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { generator, randomNumber } from './random.mjs';

const packageDir = resolve(process.env.NUMERANT_PACKAGE ?? 'build-wasm/js');
const api = pathToFileURL(join(packageDir, 'api.js')).href;
const { default: engineBase64 } = await import(pathToFileURL(join(packageDir, 'engine.js')).href);
const fresh = await import(api);
const engineModule = new WebAssembly.Module(Buffer.from(engineBase64, 'base64'));

// Far past the memory's end: the engine traps reading a text there.
const BEYOND_MEMORY = 0xFFFFFF00 | 0;
const TRAPS = 1000;

// Some numbers in some bases, and their digits from an engine never trapped.
function cases() {
  const random = generator(87);
  const list = [[35, 35, '12345678901234567890'], [10, 2, '14.5'], [10, 3, '0.1']];
  for (const [inputBase, outputBase] of [[10, 2], [36, 3], [3, 36], [16, 10], [7, 13]]) {
    for (let i = 0; i < 40; ++i) list.push([inputBase, outputBase, randomNumber(random, inputBase)]);
  }
  return list.map(([inputBase, outputBase, text]) => ({ inputBase, outputBase, text,
    expected: fresh.tryConvert(inputBase, outputBase, text) }));
}

test('calls that trap leave the module\'s data as it was', () => {
  const { exports } = new WebAssembly.Instance(engineModule, {});
  const stackTop = exports.__stack_pointer.value;
  const heapBase = exports.__heap_base.value;
  assert.ok(stackTop < heapBase, `the stack (top ${stackTop}) comes before the data (up to ${heapBase})`);
  const data = () => new Uint8Array(exports.memory.buffer).slice(stackTop, heapBase);
  const before = data();
  const result = heapBase + 64;
  for (let i = 0; i < TRAPS; ++i) {
    assert.throws(() => exports.numerant_convert(10, 2, BEYOND_MEMORY, 200, result, 494, heapBase),
      WebAssembly.RuntimeError);
    if (i === 0) assert.ok(exports.__stack_pointer.value < stackTop, 'a trap leaves the stack lowered');
  }
  assert.deepEqual(data(), before, 'the data below the heap changed');
  // Set back, the module converts as a fresh one does.
  exports.__stack_pointer.value = stackTop;
  const text = heapBase + 1024;
  const digits = (inputBase, outputBase, number) => {
    const length = new TextEncoder().encodeInto(number, new Uint8Array(exports.memory.buffer, text)).written;
    assert.equal(exports.numerant_convert(inputBase, outputBase, text, length, result, 494, heapBase), 0);
    const bytes = new Uint8Array(exports.memory.buffer, result);
    return String.fromCharCode(...bytes.subarray(0, bytes.indexOf(0)));
  };
  for (const { inputBase, outputBase, text: number, expected } of cases()) {
    if (expected.ok) assert.equal(digits(inputBase, outputBase, number), expected.digits, number);
  }
});

// api.js imported afresh over an engine whose exports `change` alters.
async function importOver(change, tag) {
  const { Instance } = WebAssembly;
  WebAssembly.Instance = function altered(module, imports) {
    const real = new Instance(module, imports);
    return { exports: change({ ...real.exports }) };
  };
  try {
    return await import(`${api}?${tag}`);
  } finally {
    WebAssembly.Instance = Instance;
  }
}

// Each engine entry the package calls after its start, and a call of the
// package that reaches it.
const ENTRIES = [
  ['numerant_convert', (numerant) => numerant.convert(35, 35, '12345678901234567890')],
  ['numerant_message_count', (numerant) => numerant.tryConvert(10, 2, '12A')],
  ['numerant_message_text', (numerant) => numerant.convert(10, 2, '1.2.3')],
  ['numerant_refusal_sentence', (numerant) => numerant.convert(10, 2, '12A')],
  ['numerant_read_number', (numerant) => numerant.readNumber(10, '14.5')],
  ['numerant_decode_part', (numerant) => numerant.readNumber(10, '14.5')],
  ['numerant_report_number', (numerant) => numerant.report('10', '2', '14.5')],
  ['numerant_run_capacity', (numerant) => numerant.run(['10', '2', '14.5'])],
  ['numerant_run', (numerant) => numerant.run(['10', '2', '14.5'])],
];

test('the package sets the stack back after each of its calls that traps', async () => {
  for (const [name, reach] of ENTRIES) {
    let trapping = true;
    // A trap as the engine's leaves it: the stack pointer a frame below
    // where it was (1,000 of them, uncorrected, run it off the memory).
    const numerant = await importOver((exports) => {
      const call = exports[name];
      exports[name] = (...args) => {
        if (!trapping) return call(...args);
        exports.__stack_pointer.value -= 1024;
        throw new WebAssembly.RuntimeError('unreachable');
      };
      return exports;
    }, `traps-${name}`);
    for (let i = 0; i < TRAPS; ++i) assert.throws(() => reach(numerant), WebAssembly.RuntimeError, name);
    trapping = false;
    for (const { inputBase, outputBase, text, expected } of cases()) {
      assert.deepEqual(numerant.tryConvert(inputBase, outputBase, text), expected,
        `after traps in ${name}: ${inputBase} ${outputBase} ${text}`);
    }
    assert.deepEqual(numerant.run(['10', '2', '14.5', 'FF']), fresh.run(['10', '2', '14.5', 'FF']), name);
    assert.deepEqual(numerant.readNumber(10, '-7.25'), fresh.readNumber(10, '-7.25'), name);
  }
});

test('a trap in the engine itself is set back too', async () => {
  let trapping = true;
  const numerant = await importOver((exports) => {
    const convert = exports.numerant_convert;
    exports.numerant_convert = (inputBase, outputBase, text, length, ...rest) =>
      (trapping ? convert(inputBase, outputBase, BEYOND_MEMORY, 200, ...rest)
        : convert(inputBase, outputBase, text, length, ...rest));
    return exports;
  }, 'traps');
  for (let i = 0; i < TRAPS; ++i) {
    assert.throws(() => numerant.convert(35, 35, '12345678901234567890'), WebAssembly.RuntimeError);
  }
  trapping = false;
  for (const { inputBase, outputBase, text, expected } of cases()) {
    assert.deepEqual(numerant.tryConvert(inputBase, outputBase, text), expected, `${inputBase} ${outputBase} ${text}`);
  }
});

test('an engine whose layout the package cannot read stops it at once', async () => {
  const entryNamed = (exports, name) => {
    for (let i = 0; i < exports.numerant_layout_count(); ++i) {
      const bytes = new Uint8Array(exports.memory.buffer, exports.numerant_layout_name(i));
      if (String.fromCharCode(...bytes.subarray(0, bytes.indexOf(0))) === name) return i;
    }
    throw new Error(`no ${name}`);
  };
  const cases = [
    ['max_number_length', (value) => value - 1, /does not match this package: its max_number_length is 80, this package's 81/],
    ['verdict.position', (value) => value + 2, /verdict\.position is 14, not a multiple of 4/],
    ['size_t.size', () => 8, /its size_t and pointers are not 4 bytes/],
  ];
  for (const [name, alter, refusal] of cases) {
    await assert.rejects(importOver((exports) => {
      const index = entryNamed(exports, name);
      const value = exports.numerant_layout_value;
      exports.numerant_layout_value = (i) => (i === index ? alter(value(i)) : value(i));
      return exports;
    }, `layout-${name}`), refusal, name);
  }
  await assert.rejects(importOver((exports) => {
    const index = entryNamed(exports, 'verdict.result_length');
    const name = exports.numerant_layout_name;
    exports.numerant_layout_name = (i) => (i === index ? exports.numerant_version() : name(i));
    return exports;
  }, 'layout-missing'), /does not match this package: it has no verdict\.result_length/);
});
