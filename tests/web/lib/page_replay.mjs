// A solution played inside the page, next to the game: a frame's few commands then cost no
// round trip through the DevTools protocol.
import {playSolution, screenSize} from './replay.mjs';

export async function playInPage(game, solution) {
  const screen = screenSize(await game.command({cmd: 'ui'}));
  return game.page.evaluate(async (source, solution, screen) => {
    // eslint-disable-next-line no-eval
    const play = eval(`(${source})`);
    const send = async (cmd) => {
      const answer = await window.korvalix.command(JSON.stringify(cmd));
      return typeof answer === 'string' ? JSON.parse(answer) : answer;
    };
    return play(send, solution, screen);
  }, playSolution.toString(), solution, screen);
}
