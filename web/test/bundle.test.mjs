// The npm package bundled as users bundle it, run in headless Chromium:
// esbuild's IIFE for a plain <script> and its ES2020 module, both from
// 'numerant/init' (no top-level await), each converting once ready();
// 'numerant' itself, ready at import, through esbuild, webpack and rollup;
// esbuild in a project whose package.json says "type": "commonjs"; and the
// package under a Content-Security-Policy, which must allow
// 'wasm-unsafe-eval' and otherwise gets the package's own error naming it.
// Every bundle runs twice: in Chromium as it is, which compiles the engine
// at once, and with a WebAssembly that compiles only asynchronously (as
// browsers may do for large modules on the main thread), where a bundle
// that lost the package's wait for its engine fails.
//   NUMERANT_PACKAGE=build-wasm/js node --test web/test/bundle.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build as esbuild } from 'esbuild';
import webpack from 'webpack';
import { rollup } from 'rollup';
import { nodeResolve } from '@rollup/plugin-node-resolve';
import { startBrowsing } from './chromium.mjs';

const packageDir = resolve(process.env.NUMERANT_PACKAGE ?? 'build-wasm/js');
// The same package in node, through require: what the bundles must give.
const numerant = createRequire(import.meta.url)(join(packageDir, 'index.cjs'));

// What each page computes, and the text it leaves in <output>.
const CASES = [[10, 2, '14.5'], [36, 3, 'ZZ.Z'], [10, 16, '-0.1']];
const expected = CASES.map(([input, output, text]) => numerant.convert(input, output, text)).join(' ');
const show = `
  const show = (text) => { document.querySelector('output').textContent = text; };
  const convertAll = () => ${JSON.stringify(CASES)}.map(([i, o, t]) => convert(i, o, t)).join(' ');`;
// Through 'numerant/init': a call before ready() either converts or says
// to wait, and every call after it converts.
const initEntry = `
  import { ready, convert } from 'numerant/init';${show}
  let early;
  try { convert(10, 2, '1'); early = 'converted before ready()'; } catch (error) { early = error.message; }
  ready().then(() => {
    document.body.dataset.early = early;
    show(convertAll());
  }, (error) => show('failed: ' + error.message));
`;
// Through 'numerant': ready when the import is.
const readyEntry = `
  import { convert } from 'numerant';${show}
  try { show(convertAll()); } catch (error) { show('failed: ' + error.message); }
`;

// In place of Chromium's WebAssembly.Module, one that refuses to compile,
// as a browser's main thread does for a module past its limit.
const asyncOnly = `
  WebAssembly.Module = function Module() {
    throw new RangeError('WebAssembly.Module(): compiling on the main thread is off: use WebAssembly.compile');
  };
`;

// A project folder with the package installed (a link to the built one)
// and an entry file: `packageJson` as `npm init` leaves it, or none.
function project(name, entry, packageJson) {
  const folder = join(work, name);
  mkdirSync(join(folder, 'node_modules'), { recursive: true });
  symlinkSync(packageDir, join(folder, 'node_modules', 'numerant'), 'dir');
  if (packageJson) writeFileSync(join(folder, 'package.json'), JSON.stringify(packageJson));
  writeFileSync(join(folder, 'entry.js'), entry);
  return folder;
}

async function withEsbuild(folder, options) {
  await esbuild({ entryPoints: [join(folder, 'entry.js')], bundle: true, absWorkingDir: folder,
    logLevel: 'error', outfile: join(folder, 'bundle.js'), ...options });
}

async function withWebpack(folder) {
  const compiler = webpack({ mode: 'production', context: folder, entry: './entry.js', target: 'web',
    output: { path: folder, filename: 'bundle.js' } });
  const stats = await new Promise((done, fail) => compiler.run((error, result) => (error ? fail(error) : done(result))));
  await new Promise((done) => compiler.close(done));
  const { errors, warnings } = stats.toJson({ all: false, errors: true, warnings: true });
  assert.deepEqual([...errors, ...warnings].map((e) => e.message), [], 'webpack reported');
}

async function withRollup(folder) {
  const warnings = [];
  const bundle = await rollup({ input: join(folder, 'entry.js'), plugins: [nodeResolve({ browser: true })],
    onwarn: (warning) => warnings.push(warning.message) });
  await bundle.write({ file: join(folder, 'bundle.js'), format: 'es' });
  await bundle.close();
  assert.deepEqual(warnings, [], 'rollup reported');
}

let work;
let origin;
let browser;
let browsing;
// Each page: its bundle, how it is loaded, and the headers it is served with.
const pages = new Map();

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'numerant-bundles-'));
  const bundles = [
    ['esbuild-iife', project('esbuild-iife', initEntry), (f) => withEsbuild(f, { format: 'iife' }), 'script'],
    ['esbuild-es2020', project('esbuild-es2020', initEntry),
      (f) => withEsbuild(f, { format: 'esm', target: 'es2020' }), 'module'],
    ['esbuild', project('esbuild', readyEntry), (f) => withEsbuild(f, { format: 'esm' }), 'module'],
    // npm init's package.json: esbuild takes entry.js as CommonJS there, and
    // a CommonJS module cannot wait for an import's top-level await, so
    // such a project imports numerant/init.
    ['esbuild-commonjs-project', project('esbuild-commonjs-project', initEntry,
      { name: 'app', version: '1.0.0', main: 'index.js', type: 'commonjs' }),
    (f) => withEsbuild(f, { format: 'esm' }), 'module'],
    ['webpack', project('webpack', readyEntry), withWebpack, 'script'],
    ['webpack-init', project('webpack-init', initEntry), withWebpack, 'script'],
    ['rollup', project('rollup', readyEntry), withRollup, 'module'],
  ];
  await Promise.all(bundles.map(([, folder, make]) => make(folder)));
  const html = (tag) => `<!doctype html><html lang="en"><title>bundle</title><body><output></output>${tag}</body></html>`;
  for (const [name, folder, , kind] of bundles) {
    const tag = kind === 'module' ? `<script type="module" src="${name}.js"></script>` : `<script src="${name}.js"></script>`;
    pages.set(`/${name}.html`, { html: html(tag), headers: {}, bundle: join(folder, 'bundle.js') });
  }
  const iife = join(work, 'esbuild-iife', 'bundle.js');
  pages.set('/csp-allowed.html', { html: html('<script src="esbuild-iife.js"></script>'), bundle: iife,
    headers: { 'content-security-policy': "script-src 'self' 'wasm-unsafe-eval'" } });
  pages.set('/csp-without-wasm.html', { html: html('<script src="esbuild-iife.js"></script>'), bundle: iife,
    headers: { 'content-security-policy': "script-src 'self'" } });
  const scripts = new Map([...pages.values()].map(({ bundle, html: text }) =>
    [text.match(/src="([^"]+)"/)[1], bundle]));
  browsing = await startBrowsing((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const page = pages.get(path);
    if (page) {
      response.writeHead(200, { 'content-type': 'text/html', ...page.headers }).end(page.html);
    } else if (scripts.has(path.slice(1))) {
      response.writeHead(200, { 'content-type': 'text/javascript' }).end(readFileSync(scripts.get(path.slice(1))));
    } else {
      response.writeHead(404).end();
    }
  });
  ({ browser, origin } = browsing);
});

after(async () => {
  await browsing?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The text the page leaves in <output> once it has one, its early call's
// error, and what it threw uncaught.
async function outcome(path, { compilesAtOnce = true } = {}) {
  const page = await browser.newPage();
  const uncaught = [];
  page.on('pageerror', (error) => uncaught.push(error.message));
  if (!compilesAtOnce) await page.evaluateOnNewDocument(asyncOnly);
  await page.goto(`${origin}${path}`);
  await page.waitForFunction(() => document.querySelector('output').textContent !== '', { timeout: 10000 })
    .catch(() => {});
  const result = await page.evaluate(() => ({
    output: document.querySelector('output').textContent,
    early: document.body.dataset.early,
  }));
  await page.close();
  return { ...result, uncaught };
}

const bundled = ['esbuild-iife', 'esbuild-es2020', 'esbuild', 'esbuild-commonjs-project', 'webpack',
  'webpack-init', 'rollup'];
for (const name of [...bundled, 'csp-allowed']) {
  for (const compilesAtOnce of [true, false]) {
    const where = compilesAtOnce ? 'where WebAssembly compiles at once' : 'where it compiles only asynchronously';
    test(`${name}: the bundle converts ${where}`, async () => {
      const { output, early, uncaught } = await outcome(`/${name}.html`, { compilesAtOnce });
      assert.deepEqual(uncaught, []);
      assert.equal(output, expected);
      if (early === undefined) return; // 'numerant' itself: nothing runs before its import is ready
      if (compilesAtOnce) assert.equal(early, 'converted before ready()');
      else assert.match(early, /^numerant: the engine is still loading: await ready\(\)/);
    });
  }
}

test("a page whose Content-Security-Policy lacks 'wasm-unsafe-eval' is told so", async () => {
  const { output } = await outcome('/csp-without-wasm.html');
  assert.match(output, /^failed: numerant: this page's Content-Security-Policy does not allow WebAssembly: add 'wasm-unsafe-eval'/);
});
