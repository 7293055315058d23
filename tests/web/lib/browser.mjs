// Debian's chromium, headless, driven by puppeteer-core; the game in it driven by the page's
// own `korvalix.command`, the same one-line JSON protocol as `korvalix --headless --automation`.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const kPhone = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true
};
export const kDesktop = {
  width: 1280,
  height: 800,
  deviceScaleFactor: 1
};

function chromiumPath() {
  if (process.env.KX_CHROMIUM) return process.env.KX_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  } catch {
    throw new Error('no chromium on PATH; install Debian\'s chromium or set KX_CHROMIUM');
  }
}

/// A browser with a profile of its own, so that its storage starts empty.
export async function launch() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'korvalix-chromium-'));
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: 'new',
    args,
    defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

/// The game's page in `browser`, booted: `command(object)` sends one driver line and resolves
/// to its parsed answer; `errors` gathers every console error and uncaught exception.
/// With `automation` the page runs only through `tick`; `stage` asks it to start that stage at
/// once, as `--stage` does.
export async function openGame(browser, url, {viewport = kPhone, automation = true, stage} = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport(viewport);
  const game = {
    page,
    errors,
    async load() {
      const query = [automation && 'automation', stage && `stage=${stage}`].filter(Boolean);
      await page.goto(url + (query.length ? `?${query.join('&')}` : ''), {waitUntil: 'load'});
      await page.waitForFunction(() => window.korvalix?.ready !== undefined, {timeout: 60_000});
      await page.evaluate(() => window.korvalix.ready);
    },
    async reload() {
      await page.reload({waitUntil: 'load'});
      await page.waitForFunction(() => window.korvalix?.ready !== undefined, {timeout: 60_000});
      await page.evaluate(() => window.korvalix.ready);
    },
    async command(cmd) {
      const answer =
          await page.evaluate((line) => window.korvalix.command(line), JSON.stringify(cmd));
      return typeof answer === 'string' ? JSON.parse(answer) : answer;
    },
    /// Asks `cmd` until `done(answer)` holds: the game's own state, never a frame count.
    async until(cmd, done, {timeout = 30_000, what = JSON.stringify(cmd)} = {}) {
      const end = Date.now() + timeout;
      let answer;
      while (Date.now() < end) {
        answer = await game.command(cmd);
        if (done(answer)) return answer;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`timed out waiting on ${what}; last answer ${JSON.stringify(answer)}`);
    },
  };
  await game.load();
  return game;
}
