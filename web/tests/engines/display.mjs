// An X display of its own for a windowed browser: Xvfb picks a free number
// (-displayfd), so test files running side by side never share one.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';

import { findXdotool, findXvfb } from '../harness-lookup.mjs';

const run = promisify(execFile);

export async function startDisplay() {
  const xvfb = spawn(findXvfb(), ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let errors = '';
  xvfb.stderr.on('data', (data) => { errors += data; });
  const name = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Xvfb gave no display in 10 s: ${errors}`)), 10000);
    xvfb.stdio[3].once('data', (data) => {
      clearTimeout(timer);
      resolve(`:${String(data).trim()}`);
    });
    xvfb.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`Xvfb ended (${code}): ${errors}`));
    });
  });
  const env = { ...process.env, DISPLAY: name };
  return {
    name,
    env,
    // xdotool on this display: keys and clicks as the X server gives them, to the window that has the focus.
    xdotool: async (...args) => (await run(findXdotool(), args, { env })).stdout.trim(),
    close: () => {
      xvfb.kill();
    },
  };
}
