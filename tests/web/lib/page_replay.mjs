// A stored solution played in the page and by the desktop build, each from a fresh start.
import {openGame} from './browser.mjs';
import {startNative} from './native.mjs';
import {playSolution, screenSize} from './replay.mjs';

const kPlaying = 2;

// Inside the page, next to the game: a frame's few commands then cost no round trip through
// the DevTools protocol.
async function playInPage(game, solution, options) {
  const screen = screenSize(await game.command({cmd: 'ui'}));
  return game.page.evaluate(async (source, solution, screen, options) => {
    // eslint-disable-next-line no-eval
    const play = eval(`(${source})`);
    const send = async (cmd) => {
      const answer = await window.korvalix.command(JSON.stringify(cmd));
      return typeof answer === 'string' ? JSON.parse(answer) : answer;
    };
    return play(send, solution, screen, options);
  }, playSolution.toString(), solution, screen, options);
}

async function playOnDesktop(solution, options) {
  const native = startNative({stage: options.started && solution.stage});
  try {
    const send = (cmd) => native.command(cmd);
    return await playSolution(send, solution, screenSize(await send({cmd: 'ui'})), options);
  } finally {
    await native.close();
  }
}

/// `{web, desktop, started, errors}`: both plays, the page's console errors, and whether they began
/// on the stage as the level checker does (the page asked with `?stage=N`; a page that does not
/// take it starts at the menu, and then both start the stage through the driver).
export async function playBoth(browser, url, solution, {viewport} = {}) {
  const game = await openGame(browser, url, {viewport, automation: true, stage: solution.stage});
  try {
    const get = async (p) => (await game.command({cmd: 'get', path: p})).value;
    const started = (await get('StageManager.currentStageStatus')) === kPlaying &&
        (await get('StageManager.currentStageNum')) === solution.stage;
    const web = await playInPage(game, solution, {started});
    return {web, desktop: await playOnDesktop(solution, {started}), started, errors: game.errors};
  } finally {
    await game.page.close();
  }
}
