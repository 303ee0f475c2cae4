// The npm package bundled as users bundle it, run in headless Chromium:
// esbuild's IIFE for a plain <script> and an ES2020 module, both from
// 'numerant/init' (no top-level await), each converting once ready(); and
// the package under a Content-Security-Policy, which must allow
// 'wasm-unsafe-eval' and otherwise gets the package's own error naming it.
//   NUMERANT_PACKAGE=build-wasm/js node --test web/test/bundle.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build } from 'esbuild';
import { startBrowsing } from './chromium.mjs';

const packageDir = resolve(process.env.NUMERANT_PACKAGE ?? 'build-wasm/js');
// The same package in node, through require: what the bundles must give.
const numerant = createRequire(import.meta.url)(join(packageDir, 'index.cjs'));

// What each page computes, and the text it leaves in <output>.
const CASES = [[10, 2, '14.5'], [36, 3, 'ZZ.Z'], [10, 16, '-0.1']];
const expected = CASES.map(([input, output, text]) => numerant.convert(input, output, text)).join(' ');
const script = `
  import { ready, convert, run } from 'numerant/init';
  const show = (text) => { document.querySelector('output').textContent = text; };
  let early;
  try { convert(10, 2, '1'); early = 'converted before ready()'; } catch (error) { early = error.message; }
  ready().then(() => {
    document.body.dataset.early = early;
    show(${JSON.stringify(CASES)}.map(([i, o, t]) => convert(i, o, t)).join(' '));
  }, (error) => show('failed: ' + error.message));
`;

let work;
let origin;
let browser;
let browsing;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'numerant-bundles-'));
  mkdirSync(join(work, 'node_modules'));
  symlinkSync(packageDir, join(work, 'node_modules', 'numerant'), 'dir');
  writeFileSync(join(work, 'entry.js'), script);
  const common = { entryPoints: [join(work, 'entry.js')], bundle: true, absWorkingDir: work, logLevel: 'error' };
  await build({ ...common, format: 'iife', outfile: join(work, 'iife.js') });
  await build({ ...common, format: 'esm', target: 'es2020', outfile: join(work, 'es2020.js') });
  const page = (tag) => `<!doctype html><html lang="en"><title>bundle</title><body><output></output>${tag}</body></html>`;
  const pages = {
    '/iife.html': [page('<script src="iife.js"></script>'), {}],
    '/es2020.html': [page('<script type="module" src="es2020.js"></script>'), {}],
    '/csp-allowed.html': [page('<script src="iife.js"></script>'),
      { 'content-security-policy': "script-src 'self' 'wasm-unsafe-eval'" }],
    '/csp-without-wasm.html': [page('<script src="iife.js"></script>'),
      { 'content-security-policy': "script-src 'self'" }],
  };
  browsing = await startBrowsing((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    if (pages[path]) {
      response.writeHead(200, { 'content-type': 'text/html', ...pages[path][1] }).end(pages[path][0]);
    } else if (['/iife.js', '/es2020.js'].includes(path)) {
      response.writeHead(200, { 'content-type': 'text/javascript' }).end(readFileSync(join(work, path)));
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

// The text the page leaves in <output> once it has one, and its early call's error.
async function outcome(path) {
  const page = await browser.newPage();
  await page.goto(`${origin}${path}`);
  await page.waitForFunction(() => document.querySelector('output').textContent !== '');
  const result = await page.evaluate(() => ({
    output: document.querySelector('output').textContent,
    early: document.body.dataset.early,
  }));
  await page.close();
  return result;
}

for (const path of ['/iife.html', '/es2020.html', '/csp-allowed.html']) {
  test(`${path}: the bundle converts once ready()`, async () => {
    const { output, early } = await outcome(path);
    assert.equal(output, expected);
    // A call before ready() converts where the browser compiles the engine
    // at once (Chromium does), and otherwise says what to do.
    assert.ok(early === 'converted before ready()' || /await ready\(\)/.test(early), early);
  });
}

test("a page whose Content-Security-Policy lacks 'wasm-unsafe-eval' is told so", async () => {
  const { output } = await outcome('/csp-without-wasm.html');
  assert.match(output, /^failed: numerant: this page's Content-Security-Policy does not allow WebAssembly: add 'wasm-unsafe-eval'/);
});
