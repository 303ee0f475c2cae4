// The page: the program's lines for the numbers typed, as they are typed,
// and for a chosen number the values the arithmetic read, bit by bit,
// beside the digits JavaScript's own numbers give.
import { readBase, readNumber, report } from './numerant/index.js';

const inputBaseField = document.getElementById('input-base');
const outputBaseField = document.getElementById('output-base');
const numbersField = document.getElementById('numbers');
const results = document.getElementById('results');
const copyButton = document.getElementById('copy');
const copyStatus = document.getElementById('copy-status');
const picture = document.getElementById('picture');
const summary = document.getElementById('summary');
const linkNote = document.getElementById('link-note');
const refusedOnlyBox = document.getElementById('refused-only');

// The Results show this many lines at most; the summary counts them all,
// and Copy copies them all.
const MOST_SHOWN = 5000;
// The longest state a link keeps: past it the link keeps the bases alone.
const LINK_LIMIT = 32 * 1024;

let lines = []; // { number, line, messages, converted } for each number shown
let picked = 0;
// Typing changes a line or two of many: each number's entry is kept for
// the bases it was converted with, and each shown entry's item, so that a
// keystroke converts and draws only what changed.
let cachedBases = '';
let cachedEntries = new Map(); // number text -> entry
let shownItems = new Map(); // entry -> its <li>
const MOST_CACHED = 1_000_000;
// The numbers field as it was last read, line by line: each line, where it
// starts, and its entry (null for an empty line, undefined until looked
// up), so that a keystroke splits and looks up only the lines it touched.
let fieldText = '';
let fieldLines = [''];
let lineStarts = [0];
let lineEntries = [undefined];

function forgetField() {
  fieldText = '';
  fieldLines = [''];
  lineStarts = [0];
  lineEntries = [undefined];
}

// The index of the line of fieldText that holds position `at`.
function lineAt(at) {
  let low = 0;
  let high = lineStarts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (lineStarts[middle] <= at) low = middle;
    else high = middle - 1;
  }
  return low;
}

// How many characters `a` and `b` share at their start, up to `most`:
// long stretches compared at once, then character by character.
function sharedStart(a, b, most) {
  let n = 0;
  for (const step of [65536, 1024, 16]) {
    while (n + step <= most && a.slice(n, n + step) === b.slice(n, n + step)) n += step;
  }
  while (n < most && a.charCodeAt(n) === b.charCodeAt(n)) ++n;
  return n;
}

function sharedEnd(a, b, most) {
  let n = 0;
  for (const step of [65536, 1024, 16]) {
    while (n + step <= most && a.slice(a.length - n - step, a.length - n) === b.slice(b.length - n - step, b.length - n)) {
      n += step;
    }
  }
  while (n < most && a.charCodeAt(a.length - 1 - n) === b.charCodeAt(b.length - 1 - n)) ++n;
  return n;
}

// The field read as `text`: the lines from the one holding the first
// changed character to the one holding the last split again, the others
// (and their entries) kept, moved by what the change added or took.
function readField(text) {
  const old = fieldText;
  if (text === old) return;
  const shorter = Math.min(old.length, text.length);
  const prefix = sharedStart(old, text, shorter);
  const suffix = sharedEnd(old, text, shorter - prefix);
  const first = lineAt(prefix);
  const last = lineAt(old.length - suffix);
  const start = lineStarts[first];
  // The end of line `last` (its line feed, or the text's end), which the
  // change did not reach.
  const end = last + 1 < lineStarts.length ? lineStarts[last + 1] - 1 : old.length;
  const moved = text.length - old.length;
  const replacing = text.slice(start, end + moved).split('\n');
  const starts = [];
  let at = start;
  for (const line of replacing) {
    starts.push(at);
    at += line.length + 1;
  }
  fieldLines = fieldLines.slice(0, first).concat(replacing, fieldLines.slice(last + 1));
  lineStarts = lineStarts.slice(0, first).concat(starts, lineStarts.slice(last + 1).map((n) => n + moved));
  lineEntries = lineEntries.slice(0, first).concat(new Array(replacing.length).fill(undefined),
    lineEntries.slice(last + 1));
  fieldText = text;
}

// One number a line; empty lines (and a trailing line feed) are skipped.
function numbersOf(text) {
  const lines = text.split('\n');
  const numbers = [];
  for (const line of lines) {
    const number = line.endsWith('\r') ? line.slice(0, -1) : line;
    if (number !== '') numbers.push(number);
  }
  return numbers;
}

// For each number, what the program shows of it, as the engine reports it
// (it reads the bases and writes the line and the words): its report line
// ("(in) : number -> (out) : digits", or "-> ?" for a refused one), its
// digits, and for a refused one its messages on one line. A zero
// character, which no command line can hold, is shown as U+FFFD (refused
// alike).
function convertAll() {
  const inputText = inputBaseField.value;
  const outputText = outputBaseField.value;
  const inputBase = readBase(inputText);
  const outputBase = readBase(outputText);
  const bases = `${inputBase} ${outputBase}`;
  if (bases !== cachedBases) lineEntries.fill(undefined);
  if (bases !== cachedBases || cachedEntries.size > MOST_CACHED) {
    cachedBases = bases;
    cachedEntries = new Map();
  }
  readField(numbersField.value);
  let converted = 0;
  for (let i = 0; i < lineEntries.length; ++i) {
    if (lineEntries[i] !== undefined) continue;
    const line = fieldLines[i];
    const number = line.endsWith('\r') ? line.slice(0, -1) : line;
    if (number === '') {
      lineEntries[i] = null;
      continue;
    }
    let entry = cachedEntries.get(number);
    if (entry === undefined) {
      ++converted;
      const reported = report(inputText, outputText, number.replaceAll('\0', '\uFFFD'));
      entry = {
        number, inputBase, outputBase, line: reported.line, digits: reported.digits,
        messages: reported.messages, converted: reported.converted,
        numberStart: reported.numberStart, numberEnd: reported.numberEnd, digitsStart: reported.digitsStart,
        // A refused character, where there is one: its index in the number.
        refusedAt: reported.refusal?.reason === 'digit' ? reported.refusal.position : null,
        refusedLength: reported.refusal?.character?.length ?? 0,
      };
      entry.beyond = entry.converted && beyondBase(entry.digits, outputBase);
      cachedEntries.set(number, entry);
    }
    lineEntries[i] = entry;
  }
  const entries = lineEntries.filter((entry) => entry !== null);
  // How many the last change converted afresh (the tests read it).
  results.dataset.converted = String(converted);
  return entries;
}

// A few children only: a long list goes through appendChild, never a
// spread (whose arguments have a limit).
function element(name, attributes = {}, ...children) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  node.append(...children);
  return node;
}

// The messages of one number on one line, as the engine joins them (a
// sentence repeated written once with its count).
function messagesBlock(messages) {
  return element('div', { class: 'messages' }, element('div', {}, messages));
}

// An entry's line: the number as typed, a refused character marked in it,
// and the arrow with the output base kept on one line (a narrow screen
// breaks the number or the digits, never "->").
function lineCode(entry) {
  const { line, numberStart, numberEnd } = entry;
  const code = element('code', { class: 'line' }, line.slice(0, numberStart));
  if (entry.refusedAt === null) {
    code.append(line.slice(numberStart, numberEnd));
  } else {
    const at = numberStart + entry.refusedAt;
    code.append(line.slice(numberStart, at),
      element('mark', { class: 'refused-character' }, line.slice(at, at + entry.refusedLength)),
      line.slice(at + entry.refusedLength, numberEnd));
  }
  const arrowEnd = entry.converted ? entry.digitsStart : line.length;
  code.append(element('span', { class: 'arrow' }, line.slice(numberEnd, arrowEnd)));
  if (entry.converted) code.append(line.slice(arrowEnd));
  return code;
}

// An entry's item, an option of the Results' list box; its place among the
// lines is its data-index, set as it is shown. (A number typed twice is one
// entry, shown by two items: drawResults makes the second its own.)
function lineItem(entry) {
  const item = element('li', { class: entry.converted ? 'converted' : 'refused', role: 'option',
    'aria-selected': 'false', tabindex: '-1' }, lineCode(entry));
  if (entry.messages !== '') item.appendChild(messagesBlock(entry.messages));
  return item;
}

// The lines the Results show: the first MOST_SHOWN, or with "Refused only"
// the first MOST_SHOWN refused ones, as indexes into `lines`.
function visibleLines() {
  const shown = [];
  const refusedOnly = refusedOnlyBox.checked;
  for (let i = 0; i < lines.length && shown.length < MOST_SHOWN; ++i) {
    if (!refusedOnly || !lines[i].converted) shown.push(i);
  }
  return shown;
}

// The lines shown as items: those already drawn moved, not drawn again, and
// the list touched only where it changed. One item is the list box's Tab
// stop: the picked line's, or the first shown.
let drawnEntries = []; // the entries drawResults last drew, in order
let drawnIndexes = [];
let drawnPicked = -1;

function drawResults(shown) {
  // A keystroke past the lines shown changes none of them.
  if (picked === drawnPicked && shown.length === drawnIndexes.length &&
      shown.every((index, i) => drawnIndexes[i] === index && drawnEntries[i] === lines[index])) {
    return;
  }
  drawnEntries = shown.map((index) => lines[index]);
  drawnIndexes = shown;
  drawnPicked = picked;
  const stop = shown.includes(picked) ? picked : shown[0];
  const items = [];
  const kept = new Map();
  for (const index of shown) {
    const entry = lines[index];
    let item = kept.has(entry) ? null : shownItems.get(entry);
    if (!item) item = lineItem(entry);
    kept.set(entry, item);
    if (item.dataset.index !== String(index)) item.dataset.index = String(index);
    const selected = String(index === picked);
    if (item.getAttribute('aria-selected') !== selected) item.setAttribute('aria-selected', selected);
    const tabIndex = index === stop ? '0' : '-1';
    if (item.getAttribute('tabindex') !== tabIndex) item.setAttribute('tabindex', tabIndex);
    items.push(item);
  }
  shownItems = kept;
  // Items no longer shown removed; then each in its place, moved or put in
  // only where the list has another there (a line typed in the middle is
  // one insertion and one removal, not 5,000 items drawn again).
  const wanted = new Set(items);
  for (const child of [...results.children]) if (!wanted.has(child)) child.remove();
  let cursor = results.firstElementChild;
  for (const item of items) {
    if (cursor === item) {
      cursor = cursor.nextElementSibling;
    } else {
      results.insertBefore(item, cursor);
    }
  }
}

// Each base field marked where the program refuses its base, with how it
// read it, at the field itself (and so to a screen reader).
function markBases() {
  let refused = false;
  for (const [field, which] of [[inputBaseField, 'input'], [outputBaseField, 'output']]) {
    const base = readBase(field.value);
    const error = document.getElementById(`${which}-base-error`);
    const bad = base < 2 || base > 36;
    field.setAttribute('aria-invalid', String(bad));
    error.textContent = bad ? `${which === 'input' ? 'Input' : 'Output'} base read as ${base}: ` +
      'not from 2 to 36.' : '';
    refused ||= bad;
  }
  // The hint's room holds the errors where there are any.
  document.getElementById('bases-hint').hidden = refused;
}

// Whether digits hold one that is no digit of `base`: a letter or digit of
// its value or more, or `#`.
function beyondBase(digits, base) {
  const alphabet = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  for (const ch of digits) {
    if (ch === '-' || ch === '.') continue;
    const value = alphabet.indexOf(ch);
    if (value < 0 || value >= base) return true;
  }
  return false;
}

// The Results, the summary and the picture for the fields as they are; or,
// where that is more than this page can hold, nothing of an earlier input
// left showing, and the summary saying so.
function showResults() {
  markBases();
  try {
    lines = convertAll();
    if (picked >= lines.length) picked = 0;
    const shown = visibleLines();
    drawResults(shown);
    let converted = 0;
    for (const entry of lines) if (entry.converted) ++converted;
    const refused = lines.length - converted;
    const count = (n) => n.toLocaleString('en');
    const among = refusedOnlyBox.checked ? refused : lines.length;
    summary.textContent = lines.length === 0
      ? 'No numbers.'
      : `${count(lines.length)} number${lines.length === 1 ? '' : 's'}: ${count(converted)} converted, ` +
        `${count(refused)} refused.` +
        (refusedOnlyBox.checked ? ' The refused ones are shown.' : '') +
        (among > shown.length ? ` The first ${count(shown.length)} are shown; the Copy buttons copy them all.` : '');
    document.getElementById('beyond-note').hidden = !lines.some((entry) => entry.beyond);
    showPicture();
  } catch (error) {
    lines = [];
    cachedEntries = new Map();
    forgetField();
    shownItems = new Map();
    drawnEntries = [];
    drawnIndexes = [];
    document.getElementById('beyond-note').hidden = true;
    results.replaceChildren();
    picture.hidden = true;
    summary.textContent = `Too much to convert here at once (${error.message}): ` +
      'try fewer or shorter numbers, or the numerant program.';
  }
}

// A line picked: selected, the list box's one Tab stop, and drawn.
function pick(index) {
  picked = index;
  for (const item of results.children) {
    const here = item.dataset.index === String(picked);
    item.setAttribute('aria-selected', String(here));
    item.setAttribute('tabindex', here ? '0' : '-1');
  }
  drawnPicked = picked;
  showPicture();
  saveState();
}
results.addEventListener('click', (event) => {
  const item = event.target.closest('li[role="option"]');
  if (item) pick(Number(item.dataset.index));
});
// The list box's keys: the arrows, Home and End move the selection, which
// the focus follows (one Tab stop for the whole list).
results.addEventListener('keydown', (event) => {
  const items = [...results.children];
  const at = items.indexOf(document.activeElement);
  if (at < 0) return;
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 }[event.key];
  if (to === undefined || to < 0 || to >= items.length) return;
  event.preventDefault();
  pick(Number(items[to].dataset.index));
  items[to].focus();
});
refusedOnlyBox.addEventListener('change', () => showResults());

// The 80 bits of one part: 1 of sign, 15 of exponent, 64 of significand
// (the first 53 are those a double holds).
function bitsOf(part) {
  const significand = part.significand.toString(2).padStart(64, '0');
  const exponent = part.exponent.toString(2).padStart(15, '0');
  // Groups that wrap as a whole: the sign, the exponent, the significand
  // eight bits at a time.
  const row = element('div', { class: 'bits', 'aria-hidden': 'true' });
  const group = (bits, kindOf) => row.append(element('span', { class: 'group' },
    ...[...bits].map((bit, i) => element('span', { class: `bit ${kindOf(i)}` }, bit))));
  group(String(part.sign), () => 'sign');
  group(exponent, () => 'exponent');
  for (let start = 0; start < 64; start += 8) {
    group(significand.slice(start, start + 8), (i) => (start + i < 53 ? 'significand' : 'beyond'));
  }
  const description = part.zero
    ? 'zero: every bit 0'
    : `(−1)^${part.sign} × ${significand[0]}.${significand.slice(1).replace(/0+$/, '') || '0'} × 2^${part.unbiasedExponent}`;
  return { row, description, text: `sign ${part.sign}, exponent ${exponent}, significand ${significand}` };
}

function partFigure(title, part) {
  const { row, description, text } = bitsOf(part);
  return element('figure', { class: 'part' },
    element('figcaption', {},
      element('strong', {}, title), ' read as the double ', element('code', { class: 'decimal' }, part.decimal)),
    element('div', { class: 'bits-picture', role: 'img', 'aria-label': `${title}: ${text}` }, row),
    element('p', { class: 'formula' }, description));
}

// What JavaScript's own numbers make of the number, where they can read
// it: Number() for a decimal, parseInt for an integer in any base.
function javascriptDigits(number, inputBase, outputBase) {
  if (inputBase === 10 && /^[+-]?(\d+\.?\d*|\.\d+)$/.test(number)) {
    return { how: `Number("${number}").toString(${outputBase})`, digits: Number(number).toString(outputBase) };
  }
  const digits = '0123456789abcdefghijklmnopqrstuvwxyz'.slice(0, inputBase);
  if (new RegExp(`^[+-]?[${digits}]+$`, 'i').test(number)) {
    return {
      how: `parseInt("${number}", ${inputBase}).toString(${outputBase})`,
      digits: parseInt(number, inputBase).toString(outputBase),
    };
  }
  return null;
}

// The digits, with those from the first that differs on marked.
function markedDigits(digits, other) {
  let same = 0;
  while (same < digits.length && same < other.length &&
         digits[same].toUpperCase() === other[same].toUpperCase()) ++same;
  const code = element('code', {}, digits.slice(0, same));
  if (same < digits.length) code.append(element('mark', {}, digits.slice(same)));
  return code;
}

function showPicture() {
  const entry = lines[picked];
  if (!entry) {
    picture.hidden = true;
    return;
  }
  picture.hidden = false;
  const numberLine = document.getElementById('picture-number');
  const parts = document.getElementById('parts');
  const comparison = document.getElementById('comparison');
  numberLine.replaceChildren('For ', element('code', {}, entry.number === '' ? '(empty)' : entry.number), ':');
  if (!entry.converted) {
    parts.replaceChildren(element('p', {}, 'This number was refused: nothing was read.'));
    comparison.replaceChildren();
    return;
  }
  const { inputBase, outputBase, digits: ours } = entry;
  const { integerPart, fractionPart } = readNumber(inputBase, entry.number);
  parts.replaceChildren(partFigure('Integer part', integerPart), partFigure('Fraction part', fractionPart));
  const theirs = javascriptDigits(entry.number, inputBase, outputBase);
  if (theirs === null) {
    comparison.replaceChildren(element('p', {}, 'numerant: ', element('code', {}, ours)),
      element('p', {}, `JavaScript cannot read this number: parseInt drops a fraction, and only base 10 has Number().`));
    return;
  }
  const same = ours.toUpperCase() === theirs.digits.toUpperCase();
  comparison.replaceChildren(
    element('dl', {},
      element('dt', {}, 'numerant (the x87\'s digits)'), element('dd', {}, markedDigits(ours, theirs.digits)),
      element('dt', {}, element('code', {}, theirs.how)), element('dd', {}, markedDigits(theirs.digits, ours))),
    element('p', { class: 'verdict' }, same
      ? 'The two agree.'
      : 'They part where the marking starts: JavaScript stops at the first digits that tell its double ' +
        'from its neighbours, numerant writes the digits its arithmetic computes, up to 71 after the point.'));
}

// The state in the URL's fragment, which the browser never sends: a link
// reproduces the conversion, and the numbers stay on this machine.
function saveState() {
  // Numbers longer than the limit are past it encoded too: not encoded.
  const tooLong = numbersField.value.length > LINK_LIMIT;
  const parameters = new URLSearchParams({
    in: inputBaseField.value,
    out: outputBaseField.value,
    n: tooLong ? '' : numbersField.value,
  });
  if (picked > 0) parameters.set('pick', String(picked));
  let state = parameters.toString();
  linkNote.hidden = !tooLong && state.length <= LINK_LIMIT;
  if (tooLong || state.length > LINK_LIMIT) {
    parameters.delete('n');
    parameters.delete('pick');
    state = parameters.toString();
  }
  history.replaceState(null, '', `${location.pathname}#${state}`);
}

// From the fragment, or from the query of a link made before the state
// moved to the fragment.
function loadState() {
  const parameters = new URLSearchParams(location.hash.length > 1 ? location.hash.slice(1) : location.search);
  if (parameters.has('in')) inputBaseField.value = parameters.get('in');
  if (parameters.has('out')) outputBaseField.value = parameters.get('out');
  if (parameters.has('n')) numbersField.value = parameters.get('n');
  picked = Math.max(0, Number.parseInt(parameters.get('pick') ?? '0', 10) || 0);
}

// Onto the clipboard, with the status saying what was copied.
async function copy(text, status) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // No clipboard interface (a page not served securely): the old way.
    const scratch = element('textarea', { 'aria-hidden': 'true', class: 'scratch' });
    scratch.value = text;
    document.body.append(scratch);
    scratch.select();
    document.execCommand('copy');
    scratch.remove();
  }
  copyStatus.textContent = status;
}

const plural = (n, one, many) => `${n.toLocaleString('en')} ${n === 1 ? one : many}`;

// The program's lines, one a number.
function copyResults() {
  return copy(lines.map((entry) => `${entry.line}\n`).join(''), `Copied ${plural(lines.length, 'line', 'lines')}.`);
}

// The digits alone, one line a number, in the numbers' order: "?" for a
// refused one, as in its line, so that the lines still match the numbers.
function copyDigits() {
  return copy(lines.map((entry) => `${entry.converted ? entry.digits : '?'}\n`).join(''),
    `Copied the digits of ${plural(lines.length, 'number', 'numbers')}.`);
}

loadState();
if (location.search !== '') saveState();
window.addEventListener('hashchange', () => {
  loadState();
  showResults();
});
// Swap: the bases change places and the converted numbers' digits become
// the numbers (a refused line kept as it was typed), as a converter carries
// its value across; where the Results could not be made, the numbers stay.
document.getElementById('swap').addEventListener('click', () => {
  const typed = numbersOf(numbersField.value);
  if (lines.length === typed.length && lines.length > 0) {
    numbersField.value = lines.map((entry) => (entry.converted ? entry.digits : entry.number)).join('\n');
  }
  [inputBaseField.value, outputBaseField.value] = [outputBaseField.value, inputBaseField.value];
  copyStatus.textContent = '';
  showResults();
  saveState();
});
for (const field of [inputBaseField, outputBaseField, numbersField]) {
  field.addEventListener('input', () => {
    copyStatus.textContent = '';
    showResults();
    saveState();
  });
}
document.getElementById('form').addEventListener('submit', (event) => event.preventDefault());
copyButton.addEventListener('click', copyResults);
document.getElementById('copy-digits').addEventListener('click', copyDigits);
showResults();
document.body.dataset.ready = 'true';
