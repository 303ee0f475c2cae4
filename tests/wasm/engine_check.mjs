// The engine module for JavaScript as it ships: it imports nothing, exports
// the C interface and nothing of its insides, and stays small.
//   node engine_check.mjs numerant.wasm
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const LIMIT_GZIPPED = 64 * 1024;
const bytes = readFileSync(process.argv[2]);
const module = new WebAssembly.Module(bytes);
const imports = WebAssembly.Module.imports(module);
const exports = WebAssembly.Module.exports(module).map((e) => e.name).sort();
// _initialize: a WASI reactor's, called once before anything else.
const expected = ['__heap_base', '__stack_pointer', '_initialize', 'memory', 'numerant_arithmetic', 'numerant_convert',
  'numerant_decode_part', 'numerant_layout_count', 'numerant_layout_name', 'numerant_layout_value',
  'numerant_message_count', 'numerant_message_text', 'numerant_read_base', 'numerant_read_number',
  'numerant_refusal_sentence', 'numerant_report_number', 'numerant_run', 'numerant_run_capacity',
  'numerant_version'];
const gzipped = gzipSync(bytes, { level: 9 }).length;
console.log(`numerant.wasm: ${bytes.length} bytes, ${gzipped} gzipped; ` +
  `${imports.length} imports; exports ${exports.join(' ')}`);
let failed = false;
if (imports.length !== 0) {
  console.log(`it imports ${imports.map((i) => `${i.module}.${i.name}`).join(' ')}`);
  failed = true;
}
if (exports.join() !== expected.join()) {
  console.log(`it should export exactly ${expected.join(' ')}`);
  failed = true;
}
if (gzipped > LIMIT_GZIPPED) {
  console.log(`it is over ${LIMIT_GZIPPED} bytes gzipped`);
  failed = true;
}
process.exit(failed ? 1 : 0);
