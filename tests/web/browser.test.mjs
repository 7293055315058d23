// The web build in headless Chromium: it loads and draws, a finger plays it, a stored solution
// wins there as on the desktop, and a purchase outlives a reload. Every wait is on the game's
// own state through the page's driver; headless software GL draws only a few frames a second.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {kDesktop, kPhone, launch, openGame} from './lib/browser.mjs';
import {kRepo} from './lib/native.mjs';
import {playBoth} from './lib/page_replay.mjs';
import {colourSpread} from './lib/pixels.mjs';
import {firstDivergence, kStageCount, loadSolution, screenSize} from './lib/replay.mjs';
import {serve} from './lib/server.mjs';

const kWeb = process.env.KX_WEB_DIR ?? path.join(kRepo, 'build/web');
const kPlaying = 2, kStart = 'Game/UIRoot/MainPanel_0/Start';
let server;

before(async () => {
  server = await serve(kWeb);
});
after(() => server.close());

/// Runs `body(browser)` in a browser of its own, so that its storage starts empty.
async function withBrowser(body) {
  const browser = await launch();
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

const get = async (game, p) => (await game.command({cmd: 'get', path: p})).value;
const panels = async (game) => (await game.command({cmd: 'panels'})).value;

// Checks the page does not pass yet are marked `todo`, with the fault: they run and report,
// and do not fail the run, until the page mends it.
const kTodo = {
  consoleErrors: 'the page logs errors: /favicon.ico 404, sounds played before their package ' +
      'arrives ("missing sound"), "autoResumeAudioContext is not defined"',
  playTap: 'a tap on PLAY in the free-running page does not start stage 1',
  reloadAfterWrite: 'a write followed at once by a reload is lost: the save\'s copy to ' +
      'IndexedDB is asynchronous (kept when the reload comes 2 s later)',
};

/// The page, free-running, at `viewport`, after its first frame; `check(game)` looks at it.
const afterFirstFrame = (viewport, check) => withBrowser(async (browser) => {
  const game = await openGame(browser, server.url, {viewport, automation: false});
  await game.until({cmd: 'stats'}, (a) => a.value?.frames >= 1, {what: 'a first frame'});
  await check(game, browser);
});

for (const viewport of [kPhone, kDesktop]) {
  const size = `${viewport.width}x${viewport.height}`;
  test(
      `the page's first frame at ${size} is drawn`,
      () => afterFirstFrame(viewport, async (game, browser) => {
        const spread = await colourSpread(browser, await game.page.screenshot());
        assert.ok(
            spread.colours >= 16 && spread.commonest < 0.95,
            `the frame looks blank: ${JSON.stringify(spread)}`);
      }));
  test(
      `the page loads at ${size} without a console error`, {todo: kTodo.consoleErrors},
      () => afterFirstFrame(viewport, (game) => assert.deepEqual(game.errors, [])));
}

// The first screen's music is asked for before the sounds arrive (they come after the first
// frame): it starts once they are there.
test(
    'the first screen\'s music plays once the sounds have arrived',
    () => withBrowser(async (browser) => {
      const game = await openGame(browser, server.url, {viewport: kPhone, automation: false});
      await game.until({cmd: 'audio'}, (a) => a.value?.musicPlaying === true, {what: 'the music'});
    }));

/// A finger down on the page at `at` (CSS pixels) and, once the game has run a frame with it,
/// up again: the game reads the pointer once a frame.
async function tap(game, at) {
  const frames = async () => (await game.command({cmd: 'stats'})).value.frames;
  const pressed = await frames();
  await game.page.touchscreen.touchStart(at.x, at.y);
  await game.until(
      {cmd: 'stats'}, (a) => a.value.frames >= pressed + 2, {what: 'a frame with the finger down'});
  await game.page.touchscreen.touchEnd();
}

/// Where game screen pixels (from the bottom left) lie on the page, in CSS pixels.
async function toPage(game) {
  const {width, height} = screenSize(await game.command({cmd: 'ui'}));
  const box = await game.page.$eval('canvas', (c) => {
    const r = c.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  return ([x, y]) => ({
           x: box.left + (x / width) * box.width,
           y: box.top + (1 - y / height) * box.height,
         });
}

test(
    'a finger on PLAY starts stage 1 and holding the right half turns the level',
    {todo: kTodo.playTap},
    () => withBrowser(async (browser) => {
      const game = await openGame(browser, server.url, {viewport: kPhone, automation: false});
      const touch = game.page.touchscreen;
      // A first play opens stage 1 with its tutorial; the first press closes it, so that the
      // next boot opens the main menu.
      await game.until(
          {cmd: 'get', path: 'StageManager.currentStageStatus'}, (a) => a.value === kPlaying,
          {what: 'the first play of stage 1'});
      const box = await game.page.$eval('canvas', (c) => c.getBoundingClientRect().toJSON());
      await tap(game, {x: box.left + box.width * 0.75, y: box.top + box.height * 0.5});
      await game.until(
          {cmd: 'get', path: 'UserDataManager.isNotFirstPlay'}, (a) => a.value === true,
          {what: 'the tutorial step stored as done'});

      await game.reload();
      await game.until(
          {cmd: 'panels'}, (a) => JSON.stringify(a.value).includes('MainPanel'),
          {what: 'the main menu'});
      const page = await toPage(game);
      const rect = findRect((await game.command({cmd: 'ui'})).value, kStart);
      assert.ok(rect, `no ${kStart} on the main menu`);
      const play = page([rect[0] + rect[2] / 2, rect[1] + rect[3] / 2]);
      await tap(game, play);
      await game.until(
          {cmd: 'get', path: 'StageManager.currentStageStatus'}, (a) => a.value === kPlaying,
          {what: 'stage 1 started by PLAY'});
      assert.equal(await get(game, 'StageManager.currentStageNum'), 1);

      const wall = async () =>
          (await game.command({cmd: 'find', path: 'Level_01/Wall'})).value.rotation;
      const before = await wall();
      await touch.touchStart(box.left + box.width * 0.75, box.top + box.height * 0.5);
      await game.until(
          {cmd: 'get', path: 'MainWallController.CurrentRotationSpeed'},
          (a) => Math.abs(a.value) > 0, {what: 'the wall turning'});
      await game.until(
          {cmd: 'find', path: 'Level_01/Wall'}, (a) => a.value.rotation !== before,
          {what: 'the wall at a new angle'});
      await touch.touchEnd();
    }));

function findRect(nodes, path) {
  for (const node of nodes) {
    if (node.path === path) return node.rect;
    const inner = node.children && findRect(node.children, path);
    if (inner) return inner;
  }
  return null;
}

test(
    'the stored solution of stage 1 wins in the browser as on the desktop',
    () => withBrowser(async (browser) => {
      const solution = loadSolution(1);
      const {web, desktop} = await playBoth(browser, server.url, solution);
      const outcome = (r) => ({won: r.won, stars: r.stars, frame: r.frame});
      assert.deepEqual(outcome(desktop), solution.outcome);
      assert.deepEqual(
          outcome(web), outcome(desktop),
          `the runs part at ${JSON.stringify(firstDivergence(web, desktop))}`);
    }));

test(
    'coins and a bought skin outlive a reload', {todo: kTodo.reloadAfterWrite},
    () => withBrowser(async (browser) => {
      const game = await openGame(browser, server.url, {viewport: kPhone, automation: true});
      // Past the first play (a press closes its tutorial), so that the next boot opens the menu.
      await game.command({cmd: 'tick', frames: 2});
      await game.command({cmd: 'pointer', state: 'down', x: 10, y: 10});
      await game.command({cmd: 'tick', frames: 1});
      await game.command({cmd: 'pointer', state: 'up'});
      await game.command({cmd: 'tick', frames: 1});
      await game.reload();
      await game.command({cmd: 'tick', frames: 60});
      assert.match(JSON.stringify(await panels(game)), /MainPanel_0/);

      await game.command({cmd: 'call', path: 'UserDataManager.AddCoins', args: [300]});
      for (const target
               of ['Game/UIRoot/MainPanel_0/Skins',
                   'Game/UIRoot/SkinPanel_0/List/Viewport/Content/Skin_BallItem_1']) {
        await game.command({cmd: 'tick', frames: 40});  // past the panel's opening and click lock
        const click = await game.command({cmd: 'click', path: target});
        assert.ok(click.ok, JSON.stringify(click));
      }
      const bought = await storeOf(game);
      assert.equal(bought.user_coin, 300 - 100, JSON.stringify(bought));
      assert.equal(bought.get_ball_skin_data1, 1, JSON.stringify(bought));
      assert.equal(bought.current_ball_skin, 1, JSON.stringify(bought));

      await game.reload();
      assert.deepEqual(await storeOf(game), bought);
      await game.command({cmd: 'tick', frames: 2});
      assert.equal(await get(game, 'UserDataManager.userCoins'), 200);
      assert.equal(await get(game, 'UserDataManager.currentBallSkin'), 1);
    }));

async function storeOf(game) { return (await game.command({cmd: 'store'})).value; }

// Every stage's solution, in the browser and on the desktop: `tests/web/run --all`. Not in the
// default run: forty stages take minutes here.
const kAll = process.env.KX_WEB_ALL === '1';
test(
    'every stored solution plays the same in the browser as on the desktop', {skip: !kAll},
    () => withBrowser(async (browser) => {
      const differ = [];
      let asStored = 0;
      const describe = (r) => `${r.won ? 'won' : 'not won'} ${r.stars}* at frame ${r.frame}`;
      for (let stage = 1; stage <= kStageCount; ++stage) {
        const solution = loadSolution(stage);
        const {web, desktop, started} = await playBoth(browser, server.url, solution);
        const o = solution.outcome;
        if (desktop.won === o.won && desktop.stars === o.stars && desktop.frame === o.frame) {
          ++asStored;
        }
        const parted = firstDivergence(web, desktop);
        const line = `stage ${stage} (${started ? 'started at once' : 'started from the menu'}): ` +
            `stored ${describe(o)}; desktop ${describe(desktop)}; browser ${describe(web)}`;
        if (!parted && web.won === desktop.won && web.stars === desktop.stars) {
          console.log(`${line}: same`);
        } else {
          differ.push(stage);
          console.log(
              `${line}: they part at frame ${parted?.frame} (browser ball x, y, wall ` +
              `${JSON.stringify(parted?.a)}; desktop ${JSON.stringify(parted?.b)})`);
        }
      }
      console.log(
          `${kStageCount - differ.length} of ${kStageCount} stages play the same in ` +
          `the browser as on the desktop; on the desktop ${asStored} end as stored`);
      assert.deepEqual(differ, []);
    }));
