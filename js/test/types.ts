// The package's declarations, as a TypeScript user meets them: these lines
// compile under --strict, and each marked one must not.
import { convert, tryConvert, readNumber, readBase, run, RefusalError, version, MAX_BASE } from 'numerant';
import type { Refusal, RefusalReason, RunResult } from 'numerant';
import { ready, convert as convertAfterStart } from 'numerant/init';

const started: Promise<void> = ready();
started.then(() => convertAfterStart(16, 10, 'ff'));

const digits: string = convert(10, 2, '14.5');
const outcome = tryConvert(10, 2, '1.2.3');
if (outcome.ok) {
  const d: string = outcome.digits;
} else {
  const reason: RefusalReason = outcome.refusal.reason;
  const messages: string[] = outcome.refusal.messages;
  const position: number | undefined = outcome.refusal.position;
}
try {
  convert(37, 2, '5');
} catch (error) {
  if (error instanceof RefusalError) {
    const refusal: Refusal = error;
    const text: string = error.text;
    const message: string = error.message;
  }
}
const { integerPart, fractionPart } = readNumber(10, '0.1');
const base: number = readBase(' 16');
const significand: bigint = fractionPart.significand;
const sign: 0 | 1 = integerPart.sign;
const result: RunResult = run(['10', '2', '7'], { programName: 'numerant' });
const status: number = result.status;
const v: string = version;
const largest: 36 = MAX_BASE;

// @ts-expect-error a base is a number
convert('10', 2, '1');
// @ts-expect-error a base argument to read is a string
readBase(16);
// @ts-expect-error a number text is a string
convert(10, 2, 14.5);
// @ts-expect-error the options are an object
run(['10', '2'], 'numerant');
// @ts-expect-error ready takes nothing
ready(1);
// @ts-expect-error no such reason
const wrong: RefusalReason = 'base';
