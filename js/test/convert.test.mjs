// The package's functions on tables of cases: conversions, refusals with
// their reasons and messages, bases and texts of the wrong kind, the
// values read, and the program in a function.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { numerant } from './package.mjs';

const { convert, tryConvert, readNumber, readBase, run, RefusalError } = numerant;

const D = ['\nDigits in Input number must be between zero and (Input base - 1).\n', 'Invalid digit(s).\n'];
const P1 = 'There are too many radix points in this input value.\n';
const P2 = '\nThere are too many radix points in this input value.\n';

// The conversions every binding's tests check, one a line: the input base,
// the output base, the number text and the digits, separated by tabs (from
// the source tree, or NUMERANT_CASES where this file runs elsewhere).
const CASES = process.env.NUMERANT_CASES ?? new URL('../../tests/cases/conversions.tsv', import.meta.url);
const CONVERSIONS = readFileSync(CASES, 'utf8')
  .split('\n').filter((line) => line !== '' && !line.startsWith('#')).map((line) => {
    const [inputBase, outputBase, text, digits] = line.split('\t');
    return [Number(inputBase), Number(outputBase), text, digits];
  });

test('conversions', () => {
  assert.ok(CONVERSIONS.length > 30);
  for (const [inputBase, outputBase, text, digits] of CONVERSIONS) {
    assert.equal(convert(inputBase, outputBase, text), digits, `${inputBase} ${outputBase} ${text}`);
    assert.deepEqual(tryConvert(inputBase, outputBase, text), { ok: true, digits });
  }
});

test('refusals carry the reason and the program\'s messages', () => {
  const cases = [
    [1, 10, '5', { reason: 'input-base', messages: ['Invalid base supplied for Input Number.\n'] }],
    [10, 0, '5', { reason: 'output-base', messages: ['Invalid base supplied for Output Number.\n'] }],
    [10, 2, '12A', { reason: 'digit', messages: D, position: 2, character: 'A' }],
    [8, 2, '1.9', { reason: 'digit', messages: D, position: 2, character: '9' }],
    [10, 2, '+-1', { reason: 'digit', messages: D, position: 1, character: '-' }],
    // Positions count the string's own code units, whatever UTF-8 needs.
    [10, 2, 'é1x', { reason: 'digit', messages: D, position: 0, character: 'é' }],
    [10, 2, '1😀2', { reason: 'digit', messages: D, position: 1, character: '😀' }],
    [10, 2, '1.2.3', { reason: 'radix-points', messages: [P2], radixPoints: 2 }],
    [10, 2, '1.2.3.4.5', { reason: 'radix-points', messages: [P1, P1, P2], radixPoints: 4 }],
    [10, 2, '1.2.3.X', { reason: 'digit', messages: [P1, ...D], position: 6, character: 'X' }],
    [10, 2, '1'.repeat(82), {
      reason: 'length',
      messages: ['There are too many characters in this input value (at most 81).\n'],
      length: 82,
    }],
  ];
  for (const [inputBase, outputBase, text, expected] of cases) {
    const outcome = tryConvert(inputBase, outputBase, text);
    assert.equal(outcome.ok, false, text);
    for (const [key, value] of Object.entries(expected)) {
      assert.deepEqual(outcome.refusal[key], value, `${text}: ${key}`);
    }
    assert.throws(() => convert(inputBase, outputBase, text), (error) => {
      assert.ok(error instanceof RefusalError && error instanceof Error);
      assert.equal(error.name, 'RefusalError');
      assert.equal(error.reason, expected.reason);
      const words = expected.messages.map((m) => m.trim()).join(' ').replace(
        `${P1.trim()} ${P1.trim()} ${P1.trim()}`, `${P1.trim()} (3 times)`);
      const digit = expected.position === undefined ? ''
        : `${JSON.stringify(expected.character)} at index ${expected.position}: `;
      const shown = text.length <= 40 ? JSON.stringify(text)
        : `${JSON.stringify(text.slice(0, 40))}... (${text.length} characters)`;
      assert.equal(error.message,
        `cannot convert ${shown} from base ${inputBase} to base ${outputBase}: ${digit}${words}`);
      return true;
    });
  }
});

// A refusal's message names the number, its bases and, for a digit, the
// character and its index, then gives the program's words; a sentence
// repeated stands once with its count.
test('a refusal names the number, its bases and the character', () => {
  const lines = [
    [10, 2, '12A', 'cannot convert "12A" from base 10 to base 2: "A" at index 2: Digits in Input '
      + 'number must be between zero and (Input base - 1). Invalid digit(s).'],
    [10, 2, '1.2.3.4.5.6', 'cannot convert "1.2.3.4.5.6" from base 10 to base 2: There are too '
      + 'many radix points in this input value. (4 times)'],
    [37, 2, '7', 'cannot convert "7" from base 37 to base 2: Invalid base supplied for Input Number.'],
    [10, 2, '9'.repeat(90), `cannot convert "${'9'.repeat(40)}"... (90 characters) from base 10 to `
      + 'base 2: There are too many characters in this input value (at most 81).'],
  ];
  for (const [inputBase, outputBase, text, line] of lines) {
    assert.throws(() => convert(inputBase, outputBase, text), (error) => error.message === line, text);
  }
});

test('a base that is no integer from 2 to 36 is refused, never wrapped or truncated', () => {
  for (const base of [65546, 65538, 2 ** 32 + 10, -65526, 10.5, 2.0000001, NaN, Infinity, -0, 37, 1]) {
    assert.equal(tryConvert(base, 2, '1').refusal?.reason, 'input-base', `input base ${base}`);
    assert.equal(tryConvert(10, base, '1').refusal?.reason, 'output-base', `output base ${base}`);
  }
  assert.equal(convert(36.0, 2, 'Z'), '100011');
});

test('arguments of the wrong kind are type errors', () => {
  for (const base of ['10', 10n, null, undefined, {}, [10]]) {
    assert.throws(() => convert(base, 2, '1'), TypeError, `input base ${String(base)}`);
    assert.throws(() => convert(10, base, '1'), TypeError, `output base ${String(base)}`);
  }
  for (const text of [14.5, null, undefined, ['1'], new String('1')]) {
    assert.throws(() => convert(10, 2, text), TypeError, `text ${String(text)}`);
  }
});

test('texts of any length and any characters', () => {
  assert.equal(tryConvert(10, 2, '1\u00002').refusal.position, 1);
  assert.equal(tryConvert(10, 2, '1'.repeat(1 << 20)).refusal.reason, 'length');
  // A lone surrogate is no digit.
  assert.equal(tryConvert(10, 2, '1\ud800').refusal.reason, 'digit');
  // Longer in UTF-8 than in code units, and past the memory the engine had
  // before: every byte written, and a zero byte after each argument.
  const wide = `${'1'.repeat(300_000)}${'é'.repeat(200_000)}€😀`;
  assert.deepEqual(tryConvert(10, 2, wide).refusal.position, 300_000);
  assert.equal(tryConvert(10, 2, `${'1'.repeat(500_000)}😀`).refusal.character, '😀');
  assert.equal(run(['10', '2', wide, 'é'.repeat(400_000)]).stdout,
    `(10) : ${wide} -> ?\n(10) : ${'é'.repeat(400_000)} -> ?\n`);
  assert.equal(convert(10, 2, '7'), '111', 'the engine is whole after the long text');
});

test('the values read, in the x87\'s format', () => {
  const { integerPart, fractionPart } = readNumber(10, '-12.1');
  assert.deepEqual(integerPart, { value: -12.1, decimal: '-12.0999999999999996447286321199499070644378662109375',
    sign: 1, exponent: 0x4002, unbiasedExponent: 3, significand: 0xC199999999999800n, zero: false });
  assert.deepEqual(fractionPart, { value: 0.1, decimal: '0.1000000000000000055511151231257827021181583404541015625',
    sign: 0, exponent: 0x3FFB, unbiasedExponent: -4, significand: 0xCCCCCCCCCCCCD000n, zero: false });
  assert.deepEqual(readNumber(2, '').integerPart,
    { value: 0, decimal: '0', sign: 0, exponent: 0, unbiasedExponent: -16382, significand: 0n, zero: true });
  // The double as it is, every digit: not JavaScript's shortest text for it.
  assert.equal(readNumber(10, '12345678901234567890').integerPart.decimal, '12345678901234567168');
  assert.throws(() => readNumber(10, '1A'), RefusalError);
});

test('run writes what the program writes', () => {
  assert.deepEqual(run(['10', '2', '7', 'FF', '3']), {
    stdout: '(10) : 7 -> (2) : 111\n(10) : FF -> ?\n(10) : 3 -> (2) : 11\n',
    stderr: `${D.join('')}Error converting number FF\n\n`,
    status: 2,
  });
  const help = run(['10', '2'], { programName: 'C:\\DOS\\NUMERANT.EXE' });
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^numerant \d+\.\d+\.\d+\n/);
  assert.match(help.stdout, /Usage : NUMERANT\.EXE \[Input base\]/);
  assert.match(help.stdout, / {12}NUMERANT\.EXE 10 2 14\.5 2\.25\n$/);
  assert.equal(run([]).stdout.includes('Usage : numerant '), true);
  // The count modulo 256, as the system keeps it; bases read as atoi does.
  assert.equal(run(['10', '2', ...Array(256).fill('1')]).status, 0);
  assert.equal(run(['10', '2', ...Array(257).fill('1')]).status, 1);
  assert.equal(run([' 16abc', '65546', 'ff']).stdout, '(16) : ff -> (10) : 255\n');
  assert.equal(run(['10', '2', 'é']).stdout, '(10) : é -> ?\n');
});

test('readBase reads a base as run reads its first argument', () => {
  const texts = ['10', ' \t+16abc', '-10', '65546', '65536', '32768', '99999999999999999999', '1e1', '',
    'x', '+-3', '0010', '\u00a05', '3\u00e9'];
  let x = 11;
  const next = () => (x = (x * 1103515245 + 12345) % 2147483648);
  for (let i = 0; i < 300; ++i) {
    let text = next() % 5 === 0 ? ' ' : '';
    if (next() % 4 === 0) text += '-+'[next() % 2];
    for (let n = next() % 22; n > 0; --n) text += '0123456789.e '[next() % 13];
    texts.push(text);
  }
  for (const text of texts) {
    // The program's report line shows the base it read: "(10) : 5 -> ...".
    const shown = Number(/^\((-?\d+)\) : 5 -> /.exec(run([text, '10', '5']).stdout)[1]);
    assert.equal(readBase(text), shown, JSON.stringify(text));
  }
  assert.throws(() => readBase(10), TypeError);
});

test('run refuses what no command line can hold', () => {
  assert.throws(() => run('10 2 5'), TypeError);
  assert.throws(() => run(null), TypeError);
  assert.throws(() => run(['10', 2, '5']), TypeError);
  assert.throws(() => run(['10', '2', '5\0']), TypeError);
  assert.throws(() => run(['10', '2'], { programName: 7 }), TypeError);
  // An argument is named as the caller wrote it, args[i] from 0, as
  // Python's run names it.
  assert.throws(() => run([10, '2']), /^TypeError: args\[0\] must be a string$/);
  assert.throws(() => run(['10', '2', '5\0']), /^TypeError: args\[2\] holds a zero character/);
  assert.throws(() => run(['10'], { programName: 7 }), /^TypeError: programName must be a string$/);
});

// A text of millions of radix points: each surplus point keeps its message
// (the same string each time), the one-line message says how many there
// are, and run, whose standard error would pass the longest string there
// can be, says that instead of failing inside V8.
test('a refusal of eleven million radix points, and its run', () => {
  const text = '.'.repeat(11_000_000);
  assert.throws(() => numerant.convert(10, 2, text), (error) => {
    assert.ok(error instanceof numerant.RefusalError);
    assert.equal(error.reason, 'radix-points');
    assert.equal(error.surplusRadixPoints, 10_999_998);
    assert.equal(error.messages.length, 10_999_999);
    assert.match(error.message, /: There are too many radix points in this input value\. \(10999999 times\)$/);
    return true;
  });
  assert.throws(() => numerant.run(['10', '2', text]),
    /numerant: run: the program's standard error \(\d+ bytes\) is longer than a JavaScript string can be/);
  // Past 2^31 bytes (40 numbers of a million radix points: 2.16 GB of
  // messages) too: the package's error, where V8's decoder would end the
  // process.
  // And before the engine's memory grows for it, which would never shrink:
  // the process keeps about what it had.
  const before = process.memoryUsage().rss;
  assert.throws(() => numerant.run(['10', '2', ...Array(40).fill('.'.repeat(1_000_000))]),
    /numerant: run: the program's standard error \(2159998960 bytes\) is longer than a JavaScript string can be/);
  const grown = process.memoryUsage().rss - before;
  assert.ok(grown < 256 * 2 ** 20, `the refused run left the process ${grown} bytes larger`);
  // 81 radix points: the sentence once, with its count (79 surplus and the
  // refusal's own, the same words).
  const short = numerant.tryConvert(10, 2, '.'.repeat(81)).refusal;
  assert.match(new numerant.RefusalError(short).message,
    /: There are too many radix points in this input value\. \(80 times\)$/);
});

// The memory the texts above made it grow to: every view of it made again,
// the results read through them as before.
test('conversions after the memory has grown', () => {
  const grown = numerant.run(['10', '2', ...Array(50_000).fill('123456789.5')]);
  assert.equal(grown.status, 50_000 % 256);
  for (const [inputBase, outputBase, text, digits] of CONVERSIONS) {
    assert.equal(convert(inputBase, outputBase, text), digits, `${inputBase} ${outputBase} ${text}`);
  }
});

test('the empty text and a lone sign are zero, as in the program', () => {
  for (const [text, digits] of [['', '0'], ['-', '-0'], ['+', '0'], ['.', '0']]) {
    assert.equal(convert(10, 2, text), digits, JSON.stringify(text));
    assert.equal(run(['10', '2', text]).stdout, `(10) : ${text} -> (2) : ${digits}\n`);
  }
});
