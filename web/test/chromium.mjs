// Headless Chromium for the tests, and the server of what it browses: a
// server on this machine's loopback for `handler`, and NUMERANT_CHROMIUM
// or the first of the usual names on PATH, started with a profile of its
// own and none of its background connections (this machine reaches no
// other host).
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

function findChromium() {
  if (process.env.NUMERANT_CHROMIUM) return process.env.NUMERANT_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('no Chromium found: install it (Debian: apt-get install chromium) or set NUMERANT_CHROMIUM');
}

// The browser, the server's origin, and close(), which ends both and
// removes the browser's profile.
export async function startBrowsing(handler) {
  const server = createServer(handler);
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const userData = mkdtempSync(join(tmpdir(), 'numerant-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: userData });
  return {
    browser,
    origin: `http://127.0.0.1:${server.address().port}`,
    close: async () => {
      await browser.close();
      server.close();
      rmSync(userData, { recursive: true, force: true });
    },
  };
}
