// The web build's budgets, on this machine with headless Chromium from a local server:
//
//   node tests/web/bench.mjs [--stage N]
//
// page load to the first frame drawn, the bytes sent in all and before that frame, and the
// simulation's time per frame (P50 of the driver's `stats`, and a run of frames timed whole,
// from a fresh start and once warm) in the page against the desktop build, on the same stage
// (10 by default), and the machine's load average, which the figures depend on. A measurement, not
// a test: it prints the figures and each budget's verdict, and always exits 0 unless it fails to
// measure.
import os from 'node:os';
import path from 'node:path';

import {kPhone, launch, openGame} from './lib/browser.mjs';
import {kRepo, startNative} from './lib/native.mjs';
import {playBoth} from './lib/page_replay.mjs';
import {loadSolution} from './lib/replay.mjs';
import {serve} from './lib/server.mjs';

const args = process.argv.slice(2);
const stage = Number(args[args.indexOf('--stage') + 1] || 10);
const kWeb = process.env.KX_WEB_DIR ?? path.join(kRepo, 'build/web');
const MB = 1024 * 1024;

const server = await serve(kWeb);
const browser = await launch();
try {
  // The load: a free-running page, as a player opens it.
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const started = Date.now();
  await page.goto(server.url, {waitUntil: 'domcontentloaded'});
  let firstFrame, bytesBeforeFirstFrame;
  for (;;) {
    const frames =
        await page
            .evaluate(async () => {
              if (!window.korvalix?.command) return 0;
              const answer = await window.korvalix.command('{"cmd":"stats"}');
              return (typeof answer === 'string' ? JSON.parse(answer) : answer).value?.frames ?? 0;
            })
            .catch(() => 0);
    if (frames >= 1) {
      firstFrame = (Date.now() - started) / 1000;
      bytesBeforeFirstFrame = server.sent();
      break;
    }
    if (Date.now() - started > 60_000) throw new Error('no first frame within 60 s');
    await new Promise((r) => setTimeout(r, 10));
  }
  await page.waitForNetworkIdle({idleTime: 1000, timeout: 60_000});
  const total = server.sent();
  await page.close();

  // The simulation: the driver's `stats` over the same play in the page and on the desktop.
  // The page's clock ticks in steps of 0.1 ms (browsers coarsen it), about a desktop frame's
  // whole simulation, so its percentiles are steps too: the time of a run of frames in one
  // `tick`, holding the right half, tells the finer figure. The browser compiles the page's
  // code twice: quickly at load, then the busy functions again, optimised, on threads of
  // its own, over the first seconds of play. So the run is timed twice: from a fresh start
  // (cold), and again right after (warm), which is what the rest of a play runs at.
  const {web: inPage, desktop: onDesktop} =
      await playBoth(browser, server.url, loadSolution(stage));
  const web = inPage.stats.simulation, desktop = onDesktop.stats.simulation;
  const kFrames = 600, kRounds = 3;
  const hold = [{cmd: 'pointer', state: 'down', x: 900, y: 960}];
  const webRun = {cold: Infinity, warm: Infinity}, desktopRun = {cold: Infinity, warm: Infinity};
  for (let round = 0; round < kRounds; ++round) {
    const game = await openGame(browser, server.url, {viewport: kPhone, automation: true, stage});
    for (const cmd of hold) await game.command(cmd);
    for (const when of ['cold', 'warm']) {
      const ms = await game.page.evaluate(async (frames) => {
        const started = performance.now();
        await window.korvalix.command(JSON.stringify({cmd: 'tick', frames}));
        return performance.now() - started;
      }, kFrames);
      webRun[when] = Math.min(webRun[when], ms / kFrames);
    }
    await game.page.close();
    const native = startNative({stage});
    for (const cmd of hold) await native.command(cmd);
    for (const when of ['cold', 'warm']) {
      const started = process.hrtime.bigint();
      await native.command({cmd: 'tick', frames: kFrames});
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      desktopRun[when] = Math.min(desktopRun[when], ms / kFrames);
    }
    await native.close();
  }

  const verdict = (ok) => (ok ? 'within budget' : 'OVER BUDGET');
  const ms = (v) => `${v.toFixed(3)} ms`;
  console.log(`first frame          ${firstFrame.toFixed(2)} s (budget 1.5 s): ${
      verdict(firstFrame <= 1.5)}`);
  console.log(`transfer, total      ${(total / MB).toFixed(2)} MB (budget 12 MB): ${
      verdict(total <= 12 * MB)}`);
  console.log(`transfer, 1st frame  ${(bytesBeforeFirstFrame / MB).toFixed(2)} MB (budget 4 MB): ${
      verdict(bytesBeforeFirstFrame <= 4 * MB)}`);
  console.log(
      `simulation, stage ${stage}, stats  page P50 ${ms(web.p50)} P95 ${ms(web.p95)}; ` +
      `desktop P50 ${ms(desktop.p50)} P95 ${ms(desktop.p95)}`);
  for (const when of ['cold', 'warm']) {
    const ratio = webRun[when] / desktopRun[when];
    console.log(`simulation, stage ${stage}, ${kFrames} frames in one tick, ${when}  page ${
        ms(webRun[when])}, desktop ${ms(desktopRun[when])} a frame: ${ratio.toFixed(2)}x${
        when === 'warm' ? ` (budget 2x): ${verdict(ratio <= 2)}` : ''}`);
  }
  console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  await server.close();
}
