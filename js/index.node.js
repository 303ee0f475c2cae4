// numerant for JavaScript in node, as an ES module: the CommonJS build
// (index.cjs) itself, ready at once as it is (node compiles WebAssembly
// synchronously), so that a program whose parts both import and require
// the package has one engine and one RefusalError class, not two.
import numerant from './index.cjs';

export const { ready, MIN_BASE, MAX_BASE, MAX_NUMBER_LENGTH, RefusalError, convert, tryConvert,
  readNumber, report, readBase, run } = numerant;
/** The engine's version, "MAJOR.MINOR.PATCH". */
export const { version } = numerant;
