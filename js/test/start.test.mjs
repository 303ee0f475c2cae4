// How the engine starts where WebAssembly does not compile at once (a
// browser's main thread may refuse a module this large): each function
// says to await ready() until it has resolved, then converts; and a
// Content-Security-Policy that forbids WebAssembly gets the package's own
// error, naming 'wasm-unsafe-eval'. Simulated in node by a WebAssembly
// that refuses as those platforms do, around a fresh import of api.js.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const api = pathToFileURL(join(resolve(process.env.NUMERANT_PACKAGE ?? 'build-wasm/js'), 'api.js')).href;

// api.js imported afresh while WebAssembly.Module throws `refusal` (and,
// with `asyncToo`, WebAssembly.instantiate rejects with it).
async function importWhile(refusal, asyncToo, tag) {
  const { Module, instantiate } = WebAssembly;
  WebAssembly.Module = function refusing() { throw refusal; };
  if (asyncToo) WebAssembly.instantiate = () => Promise.reject(refusal);
  try {
    return { module: await import(`${api}?${tag}`), restore: () => { WebAssembly.instantiate = instantiate; } };
  } finally {
    WebAssembly.Module = Module;
  }
}

test('before ready() each function says to await it; after, it converts', async () => {
  const { module } = await importWhile(new RangeError('WebAssembly.Module(): larger than 4KB'), false, 'later');
  for (const call of [() => module.convert(10, 2, '1'), () => module.tryConvert(10, 2, '1'),
    () => module.readNumber(10, '1'), () => module.run(['10', '2', '1'])]) {
    assert.throws(call, /the engine is still loading: await ready\(\) before the first call/);
  }
  assert.equal(module.version, '');
  await module.ready();
  assert.equal(module.convert(10, 2, '14.5'), '1110.1');
  assert.match(module.version, /^\d+\.\d+\.\d+$/);
  await module.ready(); // again: at once
});

test("a policy without 'wasm-unsafe-eval' is named in the error", async () => {
  const csp = new WebAssembly.CompileError("WebAssembly.Module(): Refused to compile or instantiate " +
    "WebAssembly module because 'unsafe-eval' is not an allowed source of script");
  const { module, restore } = await importWhile(csp, true, 'policy');
  try {
    await assert.rejects(module.ready(), (error) => {
      assert.match(error.message, /Content-Security-Policy does not allow WebAssembly: add 'wasm-unsafe-eval'/);
      assert.equal(error.cause, csp);
      return true;
    });
  } finally {
    restore();
  }
  // Once the policy allows it (here: WebAssembly restored), ready() tries again.
  await module.ready();
  assert.equal(module.convert(16, 10, 'ff'), '255');
});

// A start that fails for a reason of its own (the engine's memory refused
// under an address-space limit) is said by every call, through require as
// through import, never taken for an engine still loading.
test('a failed start is reported as itself through require and import', () => {
  const index = join(resolve(process.env.NUMERANT_PACKAGE ?? 'build-wasm/js'), 'index.cjs');
  const script = `try { require(${JSON.stringify(index)}).convert(10, 2, '1'); console.log('converted'); }
    catch (error) { console.log(error.message); }`;
  const ran = spawnSync('bash', ['-c', `ulimit -v 3000000; exec "${process.execPath}" -e "$0"`, script],
    { encoding: 'utf8' });
  assert.equal(ran.status, 0, ran.stderr);
  assert.match(ran.stdout, /^numerant: the engine could not start: .*memory/i);
  const through = spawnSync('bash', ['-c', `ulimit -v 3000000; exec "${process.execPath}" --input-type=module -e "$0"`,
    `import(${JSON.stringify(pathToFileURL(index.replace(/index\.cjs$/, 'index.js')).href)}).then(
      () => console.log('converted'), (error) => console.log(error.message));`], { encoding: 'utf8' });
  assert.equal(through.status, 0, through.stderr);
  assert.match(through.stdout, /memory/i);
});

