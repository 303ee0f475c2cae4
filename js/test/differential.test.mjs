// The package against the native numerant-186 (NUMERANT_REFERENCE_PROGRAM)
// on over 100,000 random numbers in every pair of bases, a few refused,
// and in the power-of-two bases numbers whose digits the x87's ties to
// even decide: the bytes of standard output and standard error built from
// convert's results and refusals, those of run, and report's lines equal
// the program's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { numerant } from './package.mjs';
import { generator, randomNumber, tieNumber, spoiled, POWER_OF_TWO_BASES } from './random.mjs';

const reference = process.env.NUMERANT_REFERENCE_PROGRAM;
const PER_PAIR = Number(process.env.NUMERANT_NUMBERS_PER_PAIR ?? 82);

// What the program writes for these numbers, built from convert alone.
function expectedStreams(inputBase, outputBase, numbers) {
  let stdout = '';
  let stderr = '';
  let status = 0;
  for (const text of numbers) {
    const outcome = numerant.tryConvert(inputBase, outputBase, text);
    if (outcome.ok) {
      stdout += `(${inputBase}) : ${text} -> (${outputBase}) : ${outcome.digits}\n`;
      ++status;
    } else {
      stderr += outcome.refusal.messages.join('');
      stdout += `(${inputBase}) : ${text} -> ?\n`;
      stderr += `Error converting number ${text}\n\n`;
    }
  }
  return { stdout, stderr, status: status % 256 };
}

function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && a[i] === b[i]) ++i;
  const start = a.lastIndexOf('\n', i) + 1;
  return `at byte ${i}: "${a.slice(start, a.indexOf('\n', i))}" against ` +
    `"${b.slice(start, b.indexOf('\n', i))}"`;
}

test('convert and run agree with numerant-186 in every pair of bases', (t) => {
  if (!reference) {
    t.skip('NUMERANT_REFERENCE_PROGRAM does not name a native numerant-186 to compare with');
    return;
  }
  const random = generator(20261222);
  let numbersCompared = 0;
  let tiesCompared = 0;
  for (let inputBase = 2; inputBase <= 36; ++inputBase) {
    for (let outputBase = 2; outputBase <= 36; ++outputBase) {
      const numbers = [];
      const ties = POWER_OF_TWO_BASES.includes(inputBase);
      for (let i = 0; i < PER_PAIR; ++i) {
        let text = ties && i % 4 === 0 ? tieNumber(random, inputBase) : randomNumber(random, inputBase);
        if (random.below(25) === 0) text = spoiled(random, text);
        numbers.push(text);
        if (ties && i % 4 === 0) ++tiesCompared;
      }
      const args = [String(inputBase), String(outputBase), ...numbers];
      const native = spawnSync(reference, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
      assert.equal(native.error, undefined, `${reference} did not run`);
      const where = `numerant ${args.join(' ')}`;
      const built = expectedStreams(inputBase, outputBase, numbers);
      if (built.stdout !== native.stdout) {
        assert.fail(`convert differs from numerant-186 on standard output ` +
          `${firstDifference(built.stdout, native.stdout)}\n  in ${where}`);
      }
      assert.equal(built.stderr, native.stderr, `convert differs from numerant-186 on standard error in ${where}`);
      assert.equal(built.status, native.status, `convert's count differs from numerant-186's in ${where}`);
      const ran = numerant.run(args);
      assert.equal(ran.stdout, native.stdout, `run differs from numerant-186 on standard output in ${where}`);
      assert.equal(ran.stderr, native.stderr, `run differs from numerant-186 on standard error in ${where}`);
      assert.equal(ran.status, native.status, `run's status differs from numerant-186's in ${where}`);
      const reports = numbers.map((text) => numerant.report(String(inputBase), String(outputBase), text));
      assert.equal(reports.map((r) => `${r.line}\n`).join(''), native.stdout,
        `report's lines differ from numerant-186's standard output in ${where}`);
      reports.forEach((r, i) => {
        const outcome = numerant.tryConvert(inputBase, outputBase, numbers[i]);
        assert.equal(r.digits, outcome.ok ? outcome.digits : null, `report's digits of ${numbers[i]} in ${where}`);
        assert.equal(r.line.slice(r.numberStart, r.numberEnd), numbers[i], `report's number in ${where}`);
        if (r.converted) assert.equal(r.line.slice(r.digitsStart), r.digits, `report's digits' place in ${where}`);
      });
      numbersCompared += numbers.length;
    }
  }
  t.diagnostic(`${numbersCompared} numbers compared, ${tiesCompared} of them decided by ties`);
  assert.ok(numbersCompared >= 100000 || PER_PAIR < 82, `only ${numbersCompared} numbers compared`);
});
