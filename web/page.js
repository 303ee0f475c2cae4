// The page: the program's lines for the numbers typed, as they are typed,
// and for a chosen number the values the arithmetic read, bit by bit,
// beside the digits JavaScript's own numbers give.
import { run, readNumber } from './numerant/index.js';

const inputBaseField = document.getElementById('input-base');
const outputBaseField = document.getElementById('output-base');
const numbersField = document.getElementById('numbers');
const results = document.getElementById('results');
const copyButton = document.getElementById('copy');
const copyStatus = document.getElementById('copy-status');
const picture = document.getElementById('picture');

let lines = []; // { number, line, messages, converted } for each number shown
let picked = 0;

// One number a line; empty lines (and a trailing line feed) are skipped.
function numbersOf(text) {
  return text.split(/\r?\n/).filter((line) => line !== '');
}

// The program's own lines for each number: its report line on standard
// output, and the messages it writes for a refused one on standard error
// (the closing "Error converting number" line left out).
function convertAll() {
  const inputBase = inputBaseField.value;
  const outputBase = outputBaseField.value;
  return numbersOf(numbersField.value).map((number) => {
    const { stdout, stderr, status } = run([inputBase, outputBase, number]);
    const errorLine = stderr.lastIndexOf('Error converting number ');
    return {
      number,
      line: stdout.replace(/\n$/, ''),
      messages: (errorLine >= 0 ? stderr.slice(0, errorLine) : stderr).split('\n').filter((m) => m),
      converted: status === 1,
    };
  });
}

function element(name, attributes = {}, ...children) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  node.append(...children);
  return node;
}

function showResults() {
  lines = convertAll();
  if (picked >= lines.length) picked = 0;
  results.replaceChildren(...lines.map((entry, index) => {
    const button = element('button', {
      type: 'button',
      class: 'line',
      'aria-pressed': String(index === picked),
    }, element('code', {}, entry.line));
    button.addEventListener('click', () => pick(index));
    const item = element('li', { class: entry.converted ? 'converted' : 'refused' }, button);
    if (entry.messages.length > 0) {
      item.append(element('div', { class: 'messages' },
        ...entry.messages.map((message) => element('div', {}, message))));
    }
    return item;
  }));
  const converted = lines.filter((entry) => entry.converted).length;
  document.getElementById('summary').textContent = lines.length === 0
    ? 'No numbers.'
    : `${lines.length} number${lines.length === 1 ? '' : 's'}: ${converted} converted, ` +
      `${lines.length - converted} refused.`;
  showPicture();
}

function pick(index) {
  picked = index;
  for (const [i, button] of [...results.querySelectorAll('button.line')].entries()) {
    button.setAttribute('aria-pressed', String(i === picked));
  }
  showPicture();
  saveState();
}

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
  const power = part.exponent === 0 && part.significand === 0n ? null : part.exponent - 16383;
  const description = power === null
    ? 'zero: every bit 0'
    : `(−1)^${part.sign} × ${significand[0]}.${significand.slice(1).replace(/0+$/, '') || '0'} × 2^${power}`;
  return { row, description, text: `sign ${part.sign}, exponent ${exponent}, significand ${significand}` };
}

function partFigure(title, part) {
  const { row, description, text } = bitsOf(part);
  return element('figure', { class: 'part' },
    element('figcaption', {},
      element('strong', {}, title), ` read as the double ${Object.is(part.value, -0) ? '-0' : part.value}`),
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
  // The bases as the program read them, and its digits: from its own line,
  // "(in) : number -> (out) : digits" (a converted number holds no space).
  const [, input, output, ours] = /^\((-?\d+)\) : \S* -> \((-?\d+)\) : (\S+)$/.exec(entry.line);
  const inputBase = Number(input);
  const outputBase = Number(output);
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

function saveState() {
  const parameters = new URLSearchParams({
    in: inputBaseField.value,
    out: outputBaseField.value,
    n: numbersField.value,
  });
  if (picked > 0) parameters.set('pick', String(picked));
  history.replaceState(null, '', `${location.pathname}?${parameters}`);
}

function loadState() {
  const parameters = new URLSearchParams(location.search);
  if (parameters.has('in')) inputBaseField.value = parameters.get('in');
  if (parameters.has('out')) outputBaseField.value = parameters.get('out');
  if (parameters.has('n')) numbersField.value = parameters.get('n');
  picked = Math.max(0, Number.parseInt(parameters.get('pick') ?? '0', 10) || 0);
}

async function copyResults() {
  const text = lines.map((entry) => `${entry.line}\n`).join('');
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
  copyStatus.textContent = `Copied ${lines.length} line${lines.length === 1 ? '' : 's'}.`;
}

loadState();
for (const field of [inputBaseField, outputBaseField, numbersField]) {
  field.addEventListener('input', () => {
    copyStatus.textContent = '';
    showResults();
    saveState();
  });
}
document.getElementById('form').addEventListener('submit', (event) => event.preventDefault());
copyButton.addEventListener('click', copyResults);
showResults();
document.body.dataset.ready = 'true';
