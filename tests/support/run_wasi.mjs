// Runs a WASI command under node, as qemu-user runs a foreign program:
//   node run_wasi.mjs [-0 ARGV0] PROGRAM.wasm [ARGUMENT...]
// The program gets its arguments byte for byte (on Linux read from the
// process's own command line, not through JavaScript strings, which would
// replace bytes that are not UTF-8), the process's three standard streams,
// no environment and no files; the exit status is the program's.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

// The raw arguments after this script's name: from /proc where there is
// one (Linux), else as node decoded them.
function rawArguments() {
  let raw;
  try {
    raw = readFileSync('/proc/self/cmdline');
  } catch {
    return process.argv.slice(2).map((a) => Buffer.from(a));
  }
  const all = [];
  for (let start = 0; start < raw.length;) {
    const end = raw.indexOf(0, start);
    all.push(raw.subarray(start, end < 0 ? raw.length : end));
    start = end < 0 ? raw.length : end + 1;
  }
  return all.slice(2 + process.execArgv.length);
}
let rest = rawArguments();
let argv0 = null;
if (rest.length >= 2 && rest[0].toString('latin1') === '-0') {
  argv0 = rest[1];
  rest = rest.slice(2);
}
if (rest.length === 0) {
  process.stderr.write('usage: node run_wasi.mjs [-0 ARGV0] PROGRAM.wasm [ARGUMENT...]\n');
  process.exit(2);
}
const path = rest[0].toString();
const args = [argv0 ?? rest[0], ...rest.slice(1)];

const wasi = new WASI({ version: 'preview1', args: [], env: {}, returnOnExit: true });
const imports = wasi.getImportObject();
let memory = null;
const SUCCESS = 0;
// The argument vector, written by hand as the two calls define it.
imports.wasi_snapshot_preview1.args_sizes_get = (countPointer, sizePointer) => {
  const view = new DataView(memory.buffer);
  view.setUint32(countPointer, args.length, true);
  view.setUint32(sizePointer, args.reduce((sum, a) => sum + a.length + 1, 0), true);
  return SUCCESS;
};
imports.wasi_snapshot_preview1.args_get = (pointersPointer, bytesPointer) => {
  const view = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  let at = bytesPointer;
  args.forEach((a, i) => {
    view.setUint32(pointersPointer + 4 * i, at, true);
    bytes.set(a, at);
    bytes[at + a.length] = 0;
    at += a.length + 1;
  });
  return SUCCESS;
};
const { instance } = await WebAssembly.instantiate(readFileSync(path), imports);
memory = instance.exports.memory;
process.exitCode = wasi.start(instance);
