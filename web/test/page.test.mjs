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
const served = []; // each request's path and query as the server got it

before(async () => {
  browsing = await startBrowsing((request, response) => {
    served.push(request.url);
    // Under /without-engine/ the page as the source folder web/ has it:
    // no numerant/ beside it.
    let pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (pathname.startsWith('/without-engine/')) {
      pathname = pathname.slice('/without-engine'.length);
      if (pathname.startsWith('/numerant/')) {
        response.writeHead(404).end();
        return;
      }
    }
    const path = normalize(join(pageDir, pathname));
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

async function openPage(query = '', { viewport = { width: 1280, height: 900 }, bypassCsp = false,
  theme = 'light' } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: theme }]);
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
    line: item.querySelector('code.line').textContent,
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

// The numbers a field holds: one a line, a line's last carriage return
// taken off, empty lines skipped.
function numbersIn(text) {
  return text.split('\n').map((line) => (line.endsWith('\r') ? line.slice(0, -1) : line)).filter((n) => n !== '');
}

// As the page shows a number's messages: on one line, a sentence repeated
// written once with its count, "... value. (2 times)".
function shownMessages(messages) {
  const sentences = [];
  for (let i = 0; i < messages.length;) {
    let end = i + 1;
    while (end < messages.length && messages[end] === messages[i]) ++end;
    sentences.push(end - i > 1 ? `${messages[i]} (${end - i} times)` : messages[i]);
    i = end;
  }
  return sentences.length === 0 ? [] : [sentences.join(' ')];
}

// Each keystroke splits and converts only the lines it touched: after
// every one of many random edits (line feeds and carriage returns typed
// and deleted among them) the Results are the program's for the field.
test('random edits give the program\'s lines for what the field holds', async () => {
  const page = await openPage();
  await setFields(page, 10, 2, ['12', '3.5', '', '7', '-0.25', 'FF', '1.2.3.4.5']);
  let x = 2026;
  const next = (n) => { x = (x * 1103515245 + 12345) % 2147483648; return x % n; };
  const typed = '0123456789.-A \n\n\r';
  for (let edit = 0; edit < 80; ++edit) {
    const value = await page.$eval('#numbers', (field) => field.value);
    const at = next(value.length + 1);
    const removed = next(3) === 0 ? next(6) : 0;
    let inserted = '';
    for (let n = next(4); n > 0; --n) inserted += typed[next(typed.length)];
    const changed = value.slice(0, at) + inserted + value.slice(at + removed);
    await page.evaluate((text) => {
      const field = document.getElementById('numbers');
      field.value = text;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }, changed);
    const numbers = numbersIn(changed);
    const expected = numbers.length === 0 ? []
      : nativeResults(10, 2, numbers).map(({ line, messages }) => ({ line, messages: shownMessages(messages) }));
    assert.deepEqual(await resultsOf(page), expected, `after edit ${edit}: ${JSON.stringify(changed)}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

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
    { line: '(16) : G -> ?', messages: ['Digits in Input number must be between zero and (Input base - 1). Invalid digit(s).'] },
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
    assert.deepEqual(await resultsOf(page), nativeResults(inputBase, outputBase, numbers).map(({ line, messages }) => ({ line, messages: shownMessages(messages) })),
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
    { line: '(10) : 1.2.3.4 -> ?', messages: ['There are too many radix points in this input value. (2 times)'] },
    { line: '(10) : 7 -> (2) : 111', messages: [] },
    { line: '(10) : 1.2.3.X -> ?', messages: ['There are too many radix points in this input value. Digits in Input number must be between zero and (Input base - 1). Invalid digit(s).'] },
  ]);
  await setFields(page, 37, 2, ['5']);
  assert.deepEqual(await resultsOf(page), [{ line: '(37) : 5 -> ?', messages: ['Invalid base supplied for Input Number.'] }]);
  await page.close();
});

// Base fields read as the program reads its arguments, compared with the
// native program: white space, a sign, digits up to the first other
// character, the low 16 bits.
test('the bases are read as the program reads them', async () => {
  assert.ok(reference, 'NUMERANT_REFERENCE_PROGRAM must name a native numerant-186');
  const page = await openPage();
  const numbers = ['11', '1.1', 'z'];
  for (const [inputBase, outputBase] of [['16abc', '10'], [' \t16', '+2'], ['1e1', '2'], ['65546', '65539'],
    ['4294967306', '-65526'], ['abc', '2'], ['', '10'], ['10', '-2'], ['36', '1'], ['\n8', '0x10']]) {
    await setFields(page, inputBase, outputBase, numbers);
    assert.deepEqual(await resultsOf(page), nativeResults(inputBase, outputBase, numbers).map(({ line, messages }) => ({ line, messages: shownMessages(messages) })),
      `bases ${JSON.stringify(inputBase)} and ${JSON.stringify(outputBase)}`);
  }
  await page.close();
});

test('a chosen number: its bits, and where JavaScript\'s digits part', async () => {
  const page = await openPage();
  await setFields(page, 10, 3, ['14.5', '0.1']);
  // By keyboard, as in a list box: into the list, then the down arrow.
  await page.focus('#results li:nth-child(1)');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#results li:nth-child(2)', (item) => item.getAttribute('aria-selected')), 'true');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '1');
  const labels = await page.$$eval('#parts .bits-picture', (rows) => rows.map((r) => r.getAttribute('aria-label')));
  // 0.1 is 1.1001100...1101 x 2^-4: exponent 16379, significand CCCCCCCCCCCCD000.
  assert.equal(labels[1], `Fraction part: sign 0, exponent ${(16379).toString(2).padStart(15, '0')}, ` +
    `significand ${0xCCCCCCCCCCCCD000n.toString(2)}`);
  assert.equal(await page.$$eval('#parts .bits .bit', (bits) => bits.length), 160);
  // Each part's double in its exact decimal, every digit of it.
  assert.deepEqual(await page.$$eval('#parts .decimal', (codes) => codes.map((c) => c.textContent)),
    ['0', '0.1000000000000000055511151231257827021181583404541015625']);
  // JavaScript's digits of 0.1 in base 3 stop after 34: numerant's go on,
  // and from there they are marked.
  const javascript = (0.1).toString(3);
  const ours = (await resultsOf(page))[1].line.split(' : ').pop();
  const marked = await page.$$eval('#comparison mark', (marks) => marks.map((m) => m.textContent));
  assert.deepEqual(marked, [ours.slice(javascript.length)]);
  assert.equal(await page.$eval('#comparison dd:last-of-type', (d) => d.textContent), javascript);
  await page.close();
});

test('copying gives the program\'s lines, or the digits alone', async () => {
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write']);
  const page = await openPage();
  await setFields(page, 10, 2, ['14.5', '1A', '2.25']);
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    '(10) : 14.5 -> (2) : 1110.1\n(10) : 1A -> ?\n(10) : 2.25 -> (2) : 10.01\n');
  assert.equal(await page.$eval('#copy-status', (s) => s.textContent), 'Copied 3 lines.');
  await page.click('#copy-digits');
  await page.waitForFunction(() => document.getElementById('copy-status').textContent.includes('digits'));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '1110.1\n?\n10.01\n');
  assert.equal(await page.$eval('#copy-status', (s) => s.textContent), 'Copied the digits of 3 numbers.');
  await page.close();
});

test('the Results are a list box: one Tab stop, the arrows, Home and End', async () => {
  const page = await openPage();
  await setFields(page, 10, 2, ['1', '2', '3', '4']);
  assert.deepEqual(await page.$$eval('#results li', (items) => items.map((i) => i.getAttribute('tabindex'))),
    ['0', '-1', '-1', '-1']);
  await page.focus('#numbers');
  await page.keyboard.press('Tab'); // the Copy buttons and the check box come first
  let tabs = 0;
  while (await page.evaluate(() => !document.activeElement.matches('#results li')) && tabs < 6) {
    await page.keyboard.press('Tab');
    ++tabs;
  }
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '0');
  await page.keyboard.press('End');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '3');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '2');
  assert.deepEqual(await page.$$eval('#results li', (items) => items.map((i) => i.getAttribute('aria-selected'))),
    ['false', 'false', 'true', 'false']);
  // One Tab leaves the list: its lines are one stop.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#results li')), false);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '2');
  await page.keyboard.press('Home');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), '0');
  await page.close();
});

test('a refused character is marked where it stands; the arrow never breaks; a refused base moves nothing', async () => {
  const page = await openPage('', { viewport: { width: 360, height: 800 } });
  await setFields(page, 10, 2, ['12A4', '1.2.3', `${'7'.repeat(40)}.${'3'.repeat(40)}`, 'é9']);
  assert.deepEqual(await page.$$eval('#results li', (items) => items.map((item) =>
    item.querySelector('mark.refused-character')?.textContent ?? null)), ['A', null, null, 'é']);
  // At 360 pixels the long line wraps, its arrow and output base on one line.
  const arrows = await page.$$eval('#results code.line .arrow', (spans) => spans.map((span) => ({
    text: span.textContent, rows: new Set([...span.getClientRects()].map((r) => Math.round(r.top))).size })));
  assert.deepEqual(arrows.map((a) => a.rows), [1, 1, 1, 1], JSON.stringify(arrows));
  assert.ok(await page.$eval('#results li:nth-child(3) code.line', (code) => code.getClientRects()[0].height >
    2 * parseFloat(getComputedStyle(code).lineHeight)), 'the long line does not wrap at 360 pixels');
  const top = () => page.$eval('#numbers', (field) => field.getBoundingClientRect().top);
  const before = await top();
  await setFields(page, 37, 65546, ['7']);
  assert.equal(await top(), before, 'a refused input base moved the numbers field');
  await setFields(page, 40, 'x', ['7']);
  assert.equal(await top(), before, 'two refused bases moved the numbers field');
  await page.close();
});

test('the URL holds the conversion: a link reproduces it', async () => {
  const page = await openPage();
  await setFields(page, 36, 10, ['z.z', 'ZZ', '-', 'é']);
  await page.click('#results li:nth-child(2)');
  const url = page.url();
  const shown = await resultsOf(page);
  await page.close();
  const again = await openPage(url.slice(origin.length + 1));
  assert.deepEqual(await resultsOf(again), shown);
  assert.equal(await again.$eval('#numbers', (f) => f.value), 'z.z\nZZ\n-\né');
  assert.equal(await again.$eval('#results li:nth-child(2)', (item) => item.getAttribute('aria-selected')), 'true');
  await again.close();
});

test('an accessibility audit finds nothing serious, in either theme', async () => {
  for (const theme of ['light', 'dark']) {
    for (const viewport of [{ width: 1280, height: 900 }, { width: 390, height: 844 }]) {
      const page = await openPage('#in=10&out=3&n=0.1%0A12A', { viewport, bypassCsp: true, theme });
      await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
      const { violations } = await page.evaluate(() => globalThis.axe.run());
      const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
      assert.deepEqual(serious.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`), [],
        `${theme}, at ${viewport.width} pixels`);
      await page.close();
    }
  }
});

test('the dark theme is the system\'s choice', async () => {
  const colours = {};
  for (const theme of ['light', 'dark']) {
    const page = await openPage('', { theme });
    colours[theme] = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    await page.close();
  }
  assert.equal(colours.light, 'rgb(255, 255, 255)');
  assert.notEqual(colours.dark, colours.light);
});

test('screenshots in both themes at a desktop\'s and a phone\'s width', async () => {
  mkdirSync(screenshots, { recursive: true });
  const state = '#in=10&out=3&n=0.1%0A14.5%0A1.2.3%0AFF';
  for (const theme of ['light', 'dark']) {
    for (const [name, viewport] of [
      ['desktop', { width: 1280, height: 900 }],
      ['phone', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }]]) {
      const page = await openPage(state, { viewport, theme });
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= viewport.width, `the page is ${width} pixels wide at ${viewport.width}`);
      await page.screenshot({ path: join(screenshots, `page-${name}-${theme}.png`), fullPage: true });
      await page.close();
    }
  }
});

test('the state is in the fragment, which no request carries; an old query link still opens', async () => {
  const page = await openPage();
  const before = served.length;
  await setFields(page, 16, 10, ['ff', 'secret-7']);
  assert.match(page.url(), /^[^?]*#in=16&out=10&n=ff%0Asecret-7$/);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  assert.equal(await page.$eval('#numbers', (f) => f.value), 'ff\nsecret-7');
  assert.ok(served.length > before, 'the reload made its requests');
  assert.deepEqual(served.slice(before).filter((url) => url.includes('secret')), []);
  await page.close();
  const old = await openPage('?in=16&out=2&n=ff');
  assert.deepEqual(await resultsOf(old), [{ line: '(16) : ff -> (2) : 11111111', messages: [] }]);
  assert.match(old.url(), /\/#in=16&out=2&n=ff$/);
  await old.close();
});

test('Swap swaps the bases and carries the digits across', async () => {
  const page = await openPage();
  await setFields(page, 10, 16, ['255', '0.5', '12A']);
  await page.click('#swap');
  assert.deepEqual([await page.$eval('#input-base', (f) => f.value), await page.$eval('#output-base', (f) => f.value)],
    ['16', '10']);
  // The digits became the numbers; the refused line stays as typed.
  assert.equal(await page.$eval('#numbers', (f) => f.value), 'FF\n0.8\n12A');
  assert.deepEqual(await resultsOf(page), [
    { line: '(16) : FF -> (10) : 255', messages: [] },
    { line: '(16) : 0.8 -> (10) : 0.5', messages: [] },
    { line: '(16) : 12A -> (10) : 298', messages: [] },
  ]);
  assert.match(page.url(), /#in=16&out=10&n=FF%0A0.8%0A12A$/);
  await page.close();
});

test('a base the program refuses is marked at its own field', async () => {
  const page = await openPage();
  const marks = () => page.evaluate(() => ['input', 'output'].map((which) => ({
    invalid: document.getElementById(`${which}-base`).getAttribute('aria-invalid'),
    said: document.getElementById(`${which}-base-error`).textContent || null,
  })));
  await setFields(page, 37, 65546, ['7']);
  assert.deepEqual(await marks(), [{ invalid: 'true', said: 'Input base read as 37: not from 2 to 36.' },
    { invalid: 'false', said: null }]);
  await setFields(page, 10, 'x', ['7']);
  assert.deepEqual(await marks(), [{ invalid: 'false', said: null },
    { invalid: 'true', said: 'Output base read as 0: not from 2 to 36.' }]);
  await setFields(page, 10, 2, ['7']);
  assert.deepEqual(await marks(), [{ invalid: 'false', said: null }, { invalid: 'false', said: null }]);
  await page.close();
});

test('digits that are no digits of the output base are explained', async () => {
  const page = await openPage();
  const noted = () => page.$eval('#beyond-note', (n) => !n.hidden);
  await setFields(page, 10, 10, ['12345678901234567890']);
  assert.deepEqual(await resultsOf(page), [{ line: '(10) : 12345678901234567890 -> (10) : 123456789012345680##', messages: [] }]);
  assert.equal(await noted(), true);
  // The double it was read as, every digit (JavaScript's own text for it
  // would be 12345678901234567000).
  assert.equal(await page.$eval('#parts .decimal', (code) => code.textContent), '12345678901234567168');
  await setFields(page, 10, 2, ['0.99999999999999999999']);
  assert.equal(await noted(), true);
  await setFields(page, 10, 2, ['14.5', '12A']);
  assert.equal(await noted(), false);
  await page.close();
});

// Pastes far past what anyone types: the Results, the summary and the URL
// follow every one, or the page says it is too much; never an earlier
// input's results left showing.
test('200,000 numbers, and a line of 200,000 radix points', async (t) => {
  const page = await openPage();
  const many = Array.from({ length: 200_000 }, (_, i) => String(i));
  await setFields(page, 10, 2, many);
  assert.equal(await page.$eval('#summary', (s) => s.textContent),
    '200,000 numbers: 200,000 converted, 0 refused. The first 5,000 are shown; the Copy buttons copy them all.');
  // A keystroke there converts what it changed alone: one digit typed at
  // the end, one at the start, a line inserted after the first. (Its time
  // is shown, not held to a figure: the machines are shared.)
  for (const [where, edit] of [['at the end', (v) => `${v}1`], ['at the start', (v) => `x${v}`],
    ['a new line', (v) => v.replace('\n', '\n-42.5\n')]]) {
    const took = await page.evaluate((source) => {
      const field = document.getElementById('numbers');
      field.value = (0, eval)(source)(field.value);
      const start = performance.now();
      field.dispatchEvent(new Event('input', { bubbles: true }));
      return performance.now() - start;
    }, edit.toString());
    assert.equal(await page.$eval('#results', (r) => r.dataset.converted), '1', where);
    t.diagnostic(`a keystroke ${where} in 200,000 lines: ${took.toFixed(1)} ms`);
  }
  const [first, second, third] = await resultsOf(page);
  assert.deepEqual([first.line, second.line, third.line],
    ['(10) : x0 -> ?', '(10) : -42.5 -> (2) : -101010.1', '(10) : 1 -> (2) : 1']);
  assert.equal(await page.$eval('#results li:last-child code.line', (b) => b.textContent), '(10) : 4998 -> (2) : 1001110000110');
  await setFields(page, 10, 2, many);
  assert.equal(await page.$$eval('#results li', (items) => items.length), 5000);
  assert.equal(await page.$eval('#results li:last-child code.line', (b) => b.textContent), '(10) : 4999 -> (2) : 1001110000111');
  // One refused line among them, past the lines shown: "Refused only"
  // shows it, and the summary says so.
  await setFields(page, 10, 2, [...many.slice(0, 150_000), '12A', ...many.slice(150_000)]);
  await page.click('#refused-only');
  assert.deepEqual((await resultsOf(page)).map((r) => r.line), ['(10) : 12A -> ?']);
  assert.equal(await page.$eval('#summary', (s) => s.textContent),
    '200,001 numbers: 200,000 converted, 1 refused. The refused ones are shown.');
  await page.click('#results li');
  assert.match(await page.$eval('#picture-number', (p) => p.textContent), /12A/);
  await page.click('#refused-only');
  assert.equal(await page.$$eval('#results li', (items) => items.length), 5000);
  // Too many for a link: the link keeps the bases, and says so.
  assert.equal(await page.$eval('#link-note', (n) => n.hidden), false);
  assert.match(page.url(), /#in=10&out=2$/);
  await setFields(page, 10, 2, ['.'.repeat(200_000)]);
  assert.equal(await page.$eval('#summary', (s) => s.textContent), '1 number: 0 converted, 1 refused.');
  const [{ messages }] = await resultsOf(page);
  // The last, written after a blank line, is the same sentence: counted with the others.
  assert.deepEqual(messages, ['There are too many radix points in this input value. (199999 times)']);
  assert.equal(await page.$eval('#link-note', (n) => n.hidden), false);
  await setFields(page, 10, 2, ['7']);
  assert.deepEqual(await resultsOf(page), [{ line: '(10) : 7 -> (2) : 111', messages: [] }]);
  assert.equal(await page.$eval('#link-note', (n) => n.hidden), true);
  assert.match(page.url(), /#in=10&out=2&n=7$/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('opened as a file, the page says how to serve it', async () => {
  const page = await browser.newPage();
  await page.goto(`file://${join(pageDir, 'index.html')}`);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('not-started')).visibility === 'visible',
    { timeout: 10_000 });
  assert.match(await page.$eval('#not-started', (n) => n.textContent), /python3 -m http\.server/);
  await page.close();
  // Served, it never shows.
  const served = await openPage();
  await new Promise((wait) => setTimeout(wait, 1700));
  assert.equal(await served.$eval('#not-started', (n) => getComputedStyle(n).display), 'none');
  await served.close();
});

test('served without its engine, the page says so', async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/without-engine/`);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('not-started')).visibility === 'visible'
    && document.getElementById('not-started').textContent.includes('engine'), { timeout: 10_000 });
  assert.match(await page.$eval('#not-started', (n) => n.textContent),
    /^This page has not started: its engine, numerant\/index\.js beside it, is not there \(the server answered 404\)\. Serve the page the build makes, build-wasm\/web/);
  await page.close();
});

test('no request leaves the page\'s own host', () => {
  assert.ok(requests.length > 0);
  const elsewhere = requests.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('data:'));
  assert.deepEqual(elsewhere, []);
});
