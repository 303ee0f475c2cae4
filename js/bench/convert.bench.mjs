// The cost of one conversion from JavaScript, the call and both text
// copies included, in nanoseconds a call (the median of 7 repetitions of
// about 0.2 s each, after a warm-up that lets the JIT settle):
//   NUMERANT_PACKAGE=build-wasm/js node js/bench/convert.bench.mjs
// prints a table for the inputs of bench/convert_benchmark.cpp;
//   ... convert.bench.mjs INPUT_BASE OUTPUT_BASE NUMBER [parseInt]
// prints the one figure for that input, or with `parseInt` the figure of
// parseInt(NUMBER, INPUT_BASE).toString(OUTPUT_BASE), JavaScript's own
// conversion of an integer that fits a double (bench/bindings.py runs these
// beside the native engine's loop).
import { numerant } from '../test/package.mjs';

const INPUTS = [
  [10, 2, '14.5'],
  [10, 3, '0.123456'],
  [36, 2, '-ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210ZYXWVUTSRQPONMLKJIHGF.EDCBA9876543210ZYXWVU'],
  [10, 10, '12345678901234567890'],
];
const REPETITIONS = 7;

const CONVERTERS = {
  convert: (inputBase, outputBase, text) => numerant.convert(inputBase, outputBase, text),
  parseInt: (inputBase, outputBase, text) => parseInt(text, inputBase).toString(outputBase),
};

function nanosecondsPerCall(convert, inputBase, outputBase, text, calls) {
  let sink = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < calls; ++i) sink += convert(inputBase, outputBase, text).length;
  const elapsed = Number(process.hrtime.bigint() - start);
  if (sink === 0) throw new Error('nothing converted');
  return elapsed / calls;
}

function median(convert, inputBase, outputBase, text) {
  const warm = nanosecondsPerCall(convert, inputBase, outputBase, text, 20000);
  const calls = Math.max(1000, Math.round(2e8 / warm));
  const times = [];
  for (let r = 0; r < REPETITIONS; ++r) {
    times.push(nanosecondsPerCall(convert, inputBase, outputBase, text, calls));
  }
  times.sort((a, b) => a - b);
  return times[REPETITIONS >> 1];
}

const [inputArgument, outputArgument, textArgument, converterName = 'convert'] = process.argv.slice(2);
if (textArgument !== undefined) {
  const convert = CONVERTERS[converterName];
  if (convert === undefined) throw new Error(`no converter ${converterName}`);
  console.log(median(convert, Number(inputArgument), Number(outputArgument), textArgument).toFixed(1));
} else {
  console.log('| input | JavaScript (median of 7) |');
  console.log('|---|---:|');
  for (const [inputBase, outputBase, text] of INPUTS) {
    const label = `${inputBase} ${outputBase} ${text.length > 20 ? `${text.slice(0, 12)}… (${text.length} characters)` : text}`;
    console.log(`| \`${label}\` | ${median(CONVERTERS.convert, inputBase, outputBase, text).toFixed(0)} ns |`);
  }
}
