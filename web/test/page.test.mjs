// The page in headless Chromium, served from a file server of its own on
// this machine: typing and changing the bases, the Results against the
// native numerant-186 on a few hundred random numbers, refusals with their
// messages, the picture of a chosen number, the URL round trip, no request
// off the page's own host, an accessibility audit, and screenshots at a
// desktop's and a phone's width.
//   NUMERANT_PAGE_DIR=build-wasm/web NUMERANT_REFERENCE_PROGRAM=.../numerant-186 \
//   NUMERANT_SCREENSHOT_DIR=build-wasm/screenshots node --test web/test/page.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { startBrowsing } from './chromium.mjs';
import { generator, randomNumber, spoiled } from '../../js/test/random.mjs';

const require = createRequire(import.meta.url);
const pageDir = resolve(process.env.NUMERANT_PAGE_DIR ?? 'build-wasm/web');
const reference = process.env.NUMERANT_REFERENCE_PROGRAM;
const screenshots = resolve(process.env.NUMERANT_SCREENSHOT_DIR ?? 'build-wasm/screenshots');

// Chromium: NUMERANT_CHROMIUM, or the first of the usual names on PATH.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
let origin;
let browser;
let browsing;
const requests = [];

before(async () => {
  browsing = await startBrowsing((request, response) => {
    const path = normalize(join(pageDir, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    const file = path.endsWith(sep) ? join(path, 'index.html') : path;
    if (!file.startsWith(pageDir + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  ({ browser, origin } = browsing);
});

after(async () => {
  await browsing?.close();
});

async function openPage(query = '', { viewport = { width: 1280, height: 900 }, bypassCsp = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (bypassCsp) await page.setBypassCSP(true);
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`${origin}/${query}`);
  await page.waitForSelector('body[data-ready="true"]');
  page.errors = errors;
  return page;
}

// The Results as shown: each line's text and the messages beside it.
function resultsOf(page) {
  return page.$$eval('#results li', (items) => items.map((item) => ({
    line: item.querySelector('button.line').textContent,
    messages: [...item.querySelectorAll('.messages > div')].map((m) => m.textContent),
  })));
}

async function setFields(page, inputBase, outputBase, numbers) {
  await page.evaluate((fields) => {
    for (const [id, value] of Object.entries(fields)) {
      const field = document.getElementById(id);
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }, { 'input-base': String(inputBase), 'output-base': String(outputBase), numbers: numbers.join('\n') });
}

// What the native program shows for these numbers: each report line and,
// for a refused number, the messages before its error line.
function nativeResults(inputBase, outputBase, numbers) {
  const native = spawnSync(reference, [String(inputBase), String(outputBase), ...numbers], { encoding: 'utf8' });
  const lines = native.stdout.split('\n').slice(0, -1);
  let stderr = native.stderr;
  return lines.map((line, i) => {
    if (!line.endsWith(' -> ?')) return { line, messages: [] };
    const errorLine = `Error converting number ${numbers[i]}\n\n`;
    const end = stderr.indexOf(errorLine);
    const messages = stderr.slice(0, end).split('\n').filter((m) => m);
    stderr = stderr.slice(end + errorLine.length);
    return { line, messages };
  });
}

test('typing into the fields and changing the bases', async () => {
  const page = await openPage();
  assert.deepEqual(await resultsOf(page), [
    { line: '(10) : 14.5 -> (2) : 1110.1', messages: [] },
    { line: '(10) : 2.25 -> (2) : 10.01', messages: [] },
  ]);
  await page.click('#input-base', { clickCount: 3 });
  await page.keyboard.type('16');
  await page.focus('#output-base');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type('10');
  await page.focus('#numbers');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type('ff.8\n-7F.C\nG\n');
  assert.deepEqual(await resultsOf(page), [
    { line: '(16) : ff.8 -> (10) : 255.5', messages: [] },
    { line: '(16) : -7F.C -> (10) : -127.75', messages: [] },
    { line: '(16) : G -> ?', messages: ['Digits in Input number must be between zero and (Input base - 1).', 'Invalid digit(s).'] },
  ]);
  assert.equal(await page.$eval('#summary', (s) => s.textContent), '3 numbers: 2 converted, 1 refused.');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the Results are the native program\'s lines for random numbers', async (t) => {
  assert.ok(reference, 'NUMERANT_REFERENCE_PROGRAM must name a native numerant-186');
  const page = await openPage();
  const random = generator(1986);
  const pairs = [[10, 2], [10, 3], [16, 10], [36, 7], [2, 36], [8, 16], [3, 10]];
  let compared = 0;
  for (const [inputBase, outputBase] of pairs) {
    const numbers = [];
    for (let i = 0; i < 45; ++i) {
      const text = randomNumber(random, inputBase);
      numbers.push(random.below(8) === 0 ? spoiled(random, text) : text);
    }
    await setFields(page, inputBase, outputBase, numbers);
    assert.deepEqual(await resultsOf(page), nativeResults(inputBase, outputBase, numbers),
      `bases ${inputBase} and ${outputBase}`);
    compared += numbers.length;
  }
  t.diagnostic(`${compared} numbers compared`);
  await page.close();
});

test('refusals show the program\'s messages beside their lines', async () => {
  const page = await openPage();
  await setFields(page, 10, 2, ['1.2.3.4', '7', '1.2.3.X']);
  assert.deepEqual(await resultsOf(page), [
    { line: '(10) : 1.2.3.4 -> ?', messages: ['There are too many radix points in this input value.', 'There are too many radix points in this input value.'] },
    { line: '(10) : 7 -> (2) : 111', messages: [] },
    { line: '(10) : 1.2.3.X -> ?', messages: ['There are too many radix points in this input value.', 'Digits in Input number must be between zero and (Input base - 1).', 'Invalid digit(s).'] },
  ]);
  await setFields(page, 37, 2, ['5']);
  assert.deepEqual(await resultsOf(page), [{ line: '(37) : 5 -> ?', messages: ['Invalid base supplied for Input Number.'] }]);
  await page.close();
});

test('a chosen number: its bits, and where JavaScript\'s digits part', async () => {
  const page = await openPage();
  await setFields(page, 10, 3, ['14.5', '0.1']);
  // By keyboard: Tab to the second line and press Enter.
  await page.focus('#results li:nth-child(1) button');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#results li:nth-child(2) button', (b) => b.getAttribute('aria-pressed')), 'true');
  const labels = await page.$$eval('#parts .bits-picture', (rows) => rows.map((r) => r.getAttribute('aria-label')));
  // 0.1 is 1.1001100...1101 x 2^-4: exponent 16379, significand CCCCCCCCCCCCD000.
  assert.equal(labels[1], `Fraction part: sign 0, exponent ${(16379).toString(2).padStart(15, '0')}, ` +
    `significand ${0xCCCCCCCCCCCCD000n.toString(2)}`);
  assert.equal(await page.$$eval('#parts .bits .bit', (bits) => bits.length), 160);
  // JavaScript's digits of 0.1 in base 3 stop after 34: numerant's go on,
  // and from there they are marked.
  const javascript = (0.1).toString(3);
  const ours = (await resultsOf(page))[1].line.split(' : ').pop();
  const marked = await page.$$eval('#comparison mark', (marks) => marks.map((m) => m.textContent));
  assert.deepEqual(marked, [ours.slice(javascript.length)]);
  assert.equal(await page.$eval('#comparison dd:last-of-type', (d) => d.textContent), javascript);
  await page.close();
});

test('copying the results gives the program\'s lines', async () => {
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write']);
  const page = await openPage();
  await setFields(page, 10, 2, ['14.5', '1A', '2.25']);
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    '(10) : 14.5 -> (2) : 1110.1\n(10) : 1A -> ?\n(10) : 2.25 -> (2) : 10.01\n');
  assert.equal(await page.$eval('#copy-status', (s) => s.textContent), 'Copied 3 lines.');
  await page.close();
});

test('the URL holds the conversion: a link reproduces it', async () => {
  const page = await openPage();
  await setFields(page, 36, 10, ['z.z', 'ZZ', '-', 'é']);
  await page.click('#results li:nth-child(2) button');
  const url = page.url();
  const shown = await resultsOf(page);
  await page.close();
  const again = await openPage(url.slice(origin.length + 1));
  assert.deepEqual(await resultsOf(again), shown);
  assert.equal(await again.$eval('#numbers', (f) => f.value), 'z.z\nZZ\n-\né');
  assert.equal(await again.$eval('#results li:nth-child(2) button', (b) => b.getAttribute('aria-pressed')), 'true');
  await again.close();
});

test('an accessibility audit finds nothing serious', async () => {
  for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }]) {
    const page = await openPage('?in=10&out=3&n=0.1%0A12A', { viewport, bypassCsp: true });
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const { violations } = await page.evaluate(() => globalThis.axe.run());
    const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    assert.deepEqual(serious.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`), [],
      `at ${viewport.width} pixels`);
    await page.close();
  }
});

test('screenshots at a desktop\'s and a phone\'s width', async () => {
  mkdirSync(screenshots, { recursive: true });
  const query = '?in=10&out=3&n=0.1%0A14.5%0A1.2.3%0AFF&pick=0';
  for (const [name, viewport] of [
    ['desktop', { width: 1280, height: 900 }],
    ['phone', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }]]) {
    const page = await openPage(query, { viewport });
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= viewport.width, `the page is ${width} pixels wide at ${viewport.width}`);
    await page.screenshot({ path: join(screenshots, `page-${name}.png`), fullPage: true });
    await page.close();
  }
});

test('no request leaves the page\'s own host', () => {
  assert.ok(requests.length > 0);
  const elsewhere = requests.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('data:'));
  assert.deepEqual(elsewhere, []);
});
