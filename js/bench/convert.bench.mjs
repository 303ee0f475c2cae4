// The cost of one conversion from JavaScript, the call and both text
// copies included, on the inputs of bench/convert_benchmark.cpp (whose
// SoftExtended rows are the native figures to hold it against):
//   NUMERANT_PACKAGE=build-wasm/js node js/bench/convert.bench.mjs
import { numerant } from '../test/package.mjs';

const INPUTS = [
  [10, 2, '14.5'],
  [10, 3, '0.123456'],
  [36, 2, '-ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210ZYXWVUTSRQPONMLKJIHGF.EDCBA9876543210ZYXWVU'],
  [10, 10, '12345678901234567890'],
];
const REPETITIONS = 7;

function nanosecondsPerCall(inputBase, outputBase, text, calls) {
  let sink = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < calls; ++i) sink += numerant.convert(inputBase, outputBase, text).length;
  const elapsed = Number(process.hrtime.bigint() - start);
  if (sink === 0) throw new Error('nothing converted');
  return elapsed / calls;
}

console.log('| input | JavaScript (median of 7) |');
console.log('|---|---:|');
for (const [inputBase, outputBase, text] of INPUTS) {
  // About 0.2 s a repetition, after a warm-up that lets the JIT settle.
  const warm = nanosecondsPerCall(inputBase, outputBase, text, 20000);
  const calls = Math.max(1000, Math.round(2e8 / warm));
  const times = [];
  for (let r = 0; r < REPETITIONS; ++r) times.push(nanosecondsPerCall(inputBase, outputBase, text, calls));
  times.sort((a, b) => a - b);
  const label = `${inputBase} ${outputBase} ${text.length > 20 ? `${text.slice(0, 12)}… (${text.length} characters)` : text}`;
  console.log(`| \`${label}\` | ${times[REPETITIONS >> 1].toFixed(0)} ns |`);
}
