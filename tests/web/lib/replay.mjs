// A stored level-checker solution played through the driver, frame by frame, exactly as the
// checker plays it (tools/levelcheck/stage_run.cpp): one letter per step of `stepFrames`
// frames, L or R a finger held on that half, N none; a change of side lifts the finger for
// one frame before pressing again. Every frame's ball and wall pose is kept, so that two runs
// that disagree can say where they first part.
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';

import {kRepo} from './native.mjs';

export const kSolutions = path.join(kRepo, 'tools/levelcheck/solutions');
/// Every stage with a stored solution (Level_01.json on), however many chapters there are.
export const kStageCount =
    readdirSync(kSolutions).filter((name) => /^Level_\d+\.json$/.test(name)).length;

export function loadSolution(stage) {
  const file = path.join(kSolutions, `Level_${String(stage).padStart(2, '0')}.json`);
  return JSON.parse(readFileSync(file, 'utf8'));
}

/// The screen's size in pixels, from the driver's `ui` answer: as far as the interface reaches
/// (its background covers the screen).
export function screenSize(ui) {
  let width = 0, height = 0;
  const reach = (node) => {
    if (node.rect) {
      width = Math.max(width, node.rect[0] + node.rect[2]);
      height = Math.max(height, node.rect[1] + node.rect[3]);
    }
    for (const child of node.children ?? []) reach(child);
  };
  ui.value.forEach(reach);
  return {width, height};
}

// Runs where `send` runs: in node against the desktop build, or inside the page (where it is
// passed as source text), so it uses nothing but its arguments.
/// `started`: the game was started on the stage (`--stage`), as the checker starts it; else the
/// stage is started through the driver after one frame of start-up, which ends as stored on
/// fewer stages (stage 1 among them) since the start-up's first play of stage 1 goes first.
export async function playSolution(send, solution, {width, height}, {started = false} = {}) {
  const ok = async (cmd) => {
    const answer = await send(cmd);
    if (!answer.ok) throw new Error(`${JSON.stringify(cmd)} answered ${JSON.stringify(answer)}`);
    return answer;
  };
  const kVictory = 3, kDefeat = 4;
  const name = `Level_${String(solution.stage).padStart(2, '0')}`;
  if (!started) {
    await ok({cmd: 'tick', frames: 1});
    await ok({cmd: 'call', path: 'StageManager.GameStart', args: [solution.stage]});
  }
  const at = (hold) =>
      ({x: Math.round(width * (hold === 'L' ? 0.25 : 0.75)), y: Math.round(height * 0.5)});
  const trace = [];
  let holding = 'N', frames = 0, status = 0;
  play: for (const hold of solution.inputs) {
    for (let i = 0; i < solution.stepFrames; ++i) {
      if (hold !== holding) {
        if (holding !== 'N') {
          await ok({cmd: 'pointer', state: 'up'});
          holding = 'N';
        } else {
          await ok({cmd: 'pointer', state: 'down', ...at(hold)});
          holding = hold;
        }
      }
      await ok({cmd: 'tick', frames: 1});
      ++frames;
      const ball = (await ok({cmd: 'find', path: `${name}/Ball`})).value;
      const wall = (await ok({cmd: 'find', path: `${name}/Wall`})).value;
      trace.push([...(ball.position ?? []).slice(0, 2), wall.rotation ?? null]);
      status = (await ok({cmd: 'get', path: 'StageManager.currentStageStatus'})).value;
      if (status === kVictory || status === kDefeat) break play;
    }
  }
  const stars = (await ok({cmd: 'get', path: 'StageManager.currentStageStar'})).value;
  // The frame statistics too, for the benchmark.
  const stats = (await ok({cmd: 'stats'})).value;
  return {won: status === kVictory, stars, frame: frames, trace, stats};
}

/// Where two plays of one solution first part: the first frame whose ball or wall differs.
export function firstDivergence(a, b) {
  const n = Math.min(a.trace.length, b.trace.length);
  for (let i = 0; i < n; ++i) {
    if (a.trace[i].some((v, k) => v !== b.trace[i][k]))
      return {frame: i + 1, a: a.trace[i], b: b.trace[i]};
  }
  return a.trace.length === b.trace.length ? null : {frame: n + 1};
}
