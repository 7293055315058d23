// Screenshots of the page in headless Chromium, to look at: the main menu, the shop, a stage
// mid-turn and a victory, at a phone's portrait size and at a desktop's.
//
//   node tests/web/shots.mjs [OUT]     (default /tmp/korvalix-web-shots)
import {mkdirSync} from 'node:fs';
import path from 'node:path';

import {kDesktop, kPhone, launch, openGame} from './lib/browser.mjs';
import {kRepo} from './lib/native.mjs';
import {loadSolution, playSolution} from './lib/replay.mjs';
import {serve} from './lib/server.mjs';

const out = process.argv[2] ?? '/tmp/korvalix-web-shots';
const kWeb = process.env.KX_WEB_DIR ?? path.join(kRepo, 'build/web');
mkdirSync(out, {recursive: true});

const server = await serve(kWeb);
try {
  for (const [size, viewport] of [['phone', kPhone], ['desktop', kDesktop]]) {
    const browser = await launch();
    try {
      const shot = async (game, name) => {
        const file = path.join(out, `${size}-${name}.png`);
        await game.page.screenshot({path: file});
        console.log(file);
      };
      const ok = async (game, cmd) => {
        const answer = await game.command(cmd);
        if (!answer.ok)
          throw new Error(`${JSON.stringify(cmd)} answered ${JSON.stringify(answer)}`);
        return answer;
      };
      // The menu and the shop: past the first play (a press closes its tutorial), reloaded.
      const game = await openGame(browser, server.url, {viewport, automation: true});
      for (const cmd
               of [{cmd: 'tick', frames: 2}, {cmd: 'pointer', state: 'down', x: 10, y: 10},
                   {cmd: 'tick', frames: 1}, {cmd: 'pointer', state: 'up'},
                   {cmd: 'tick', frames: 1}]) {
        await ok(game, cmd);
      }
      await game.reload();
      await ok(game, {cmd: 'tick', frames: 90});
      await shot(game, 'menu');
      await ok(game, {cmd: 'click', path: 'Game/UIRoot/MainPanel_0/Skins'});
      await ok(game, {cmd: 'tick', frames: 60});
      await shot(game, 'shop');
      await game.page.close();

      // A stage mid-turn, then its victory: stage 3's stored solution, stopped half-way.
      const stage = await openGame(browser, server.url, {viewport, automation: true, stage: 3});
      const solution = loadSolution(3);
      const screen = (await stage.command({cmd: 'screen'})).value;
      const half = {...solution, inputs: solution.inputs.slice(0, solution.inputs.length / 2)};
      await playSolution((cmd) => stage.command(cmd), half, screen, {started: true});
      await shot(stage, 'turn');
      await stage.page.close();
      const won = await openGame(browser, server.url, {viewport, automation: true, stage: 3});
      await playSolution((cmd) => won.command(cmd), solution, screen, {started: true});
      await ok(won, {cmd: 'tick', frames: 240});  // past the stars' arrival
      await shot(won, 'victory');
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
