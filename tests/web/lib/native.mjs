// The desktop build under the same driver: `korvalix --headless --automation` on a scratch
// data folder, one JSON line in, one answer line out.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

export const kRepo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');

/// `stage`: started at once, past the menu (`--stage`).
export function startNative({binary = path.join(kRepo, 'build/korvalix'), stage} = {}) {
  const data = mkdtempSync(path.join(os.tmpdir(), 'korvalix-native-'));
  const args = ['--headless', '--automation', '--data-dir', data];
  if (stage) args.push('--stage', String(stage));
  const child = spawn(binary, args, {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const waiting = [];
  readline.createInterface({input: child.stdout}).on('line', (line) => {
    waiting.shift()?.resolve(JSON.parse(line));
  });
  child.on('exit', (code) => {
    for (const w of waiting.splice(0)) w.reject(new Error(`korvalix exited (${code})`));
  });
  return {
    command(cmd) {
      return new Promise((resolve, reject) => {
        waiting.push({resolve, reject});
        child.stdin.write(JSON.stringify(cmd) + '\n');
      });
    },
    async close() {
      child.stdin.end();
      await new Promise(
          (resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
      rmSync(data, {recursive: true, force: true});
    },
  };
}
