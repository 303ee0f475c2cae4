/** The smallest and largest bases. */
export const MIN_BASE: 2;
export const MAX_BASE: 36;
/** The longest number text that is converted. */
export const MAX_NUMBER_LENGTH: 81;
/** The engine's version, "MAJOR.MINOR.PATCH" (empty until the engine is ready). */
export const version: string;

/**
 * Resolves when the engine is ready. `import ... from 'numerant'` and `require('numerant')`
 * are ready at once; `numerant/init` (for a bundle without top-level await) is ready at once
 * where WebAssembly compiles synchronously and otherwise after `await ready()`.
 */
export function ready(): Promise<void>;

/** Which check refused a number, in the order the checks run. */
export type RefusalReason = 'input-base' | 'output-base' | 'digit' | 'radix-points' | 'length';

/** Why a number was refused, and the program's messages for it. */
export interface Refusal {
  reason: RefusalReason;
  /** The program's messages, in order, each exactly as it writes them (with its line feeds). */
  messages: string[];
  inputBase: number;
  outputBase: number | undefined;
  text: string;
  /** Radix points after the second met before the refusal: each has a message of its own. */
  surplusRadixPoints: number;
  /** 'radix-points': how many the text holds. */
  radixPoints?: number;
  /** 'digit': the index in `text` of the refused character, and the character. */
  position?: number;
  character?: string;
  /** 'length': the length of the text in bytes of UTF-8. */
  length?: number;
}

/** A refused number, with every field of its Refusal; `message` is the engine's sentence for the refusal. */
export class RefusalError extends Error {
  constructor(refusal: Refusal);
  name: 'RefusalError';
}
export interface RefusalError extends Refusal {}

/**
 * Converts `text`, a number written in `inputBase`, to its digits in `outputBase`.
 * @throws {RefusalError} a base that is not an integer from 2 to 36, or a text that is not a number of the input base
 * @throws {TypeError} a base that is not a number, or a text that is not a string
 */
export function convert(inputBase: number, outputBase: number, text: string): string;

/** As convert, without throwing for a refused number. */
export function tryConvert(
  inputBase: number,
  outputBase: number,
  text: string,
): { ok: true; digits: string } | { ok: false; refusal: Refusal };

/** One part of a number as the arithmetic read it, decoded by the engine. */
export interface PartValue {
  /** The double read. */
  value: number;
  /** The double's exact value in decimal: every digit ('0.1000000000000000055511151231257827021181583404541015625'). */
  decimal: string;
  /** The same value in the x87's 80-bit format: sign, biased 15-bit exponent, 64-bit significand. */
  sign: 0 | 1;
  exponent: number;
  /** The power of two of the significand's top bit: the exponent less its bias (as for the denormals, for zero). */
  unbiasedExponent: number;
  significand: bigint;
  /** Every bit of the exponent and the significand is 0. */
  zero: boolean;
}

/** The two values the conversion reads from `text` in `inputBase`. Throws as convert does. */
export function readNumber(
  inputBase: number,
  text: string,
): { integerPart: PartValue; fractionPart: PartValue };

/** Everything the program shows of one number. */
export interface NumberReport {
  converted: boolean;
  /** The report line without its line feed: "(10) : 14.5 -> (2) : 1110.1", or "(10) : 12A -> ?". */
  line: string;
  /** The digits; null for a refused number. */
  digits: string | null;
  /** The program's messages on one line, as the engine joins them; '' for a number converted. */
  messages: string;
  /** The bases as the program read them. */
  inputBase: number;
  outputBase: number;
  /** Where the number as typed stands in `line` (string indexes), and where the digits start (null for a refused number). */
  numberStart: number;
  numberEnd: number;
  digitsStart: number | null;
  /** A refused number's Refusal. */
  refusal?: Refusal;
}

/**
 * What `numerant INPUT OUTPUT TEXT` shows of one number, as values: the bases given as the
 * program's arguments are, and read as readBase reads them.
 * @throws {TypeError} a base or a text that is not a string
 */
export function report(inputBase: string, outputBase: string, text: string): NumberReport;

/**
 * A base argument as the program reads it: white space skipped, one sign, the decimal digits
 * up to the first other character (none: 0), the low 16 bits as a signed number ('65546' is 10).
 */
export function readBase(text: string): number;

/** What the program writes for some arguments, and its exit status. */
export interface RunResult {
  stdout: string;
  stderr: string;
  /** The count of numbers converted, modulo 256; 0 after the help text. */
  status: number;
}

/**
 * The program in a function: for the arguments after the program's name, exactly what
 * numerant-186 writes, and its exit status. `programName` is the name the help text shows.
 */
export function run(args: Iterable<string>, options?: { programName?: string }): RunResult;
