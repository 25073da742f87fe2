// A W3C WebDriver client over HTTP, as much of it as the tests use.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

import { sleep } from './tab.mjs';

// A port nobody listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts the driver program on a free port; resolves once it answers /status.
export async function startDriver(program, env) {
  const port = await freePort();
  const driver = spawn(program, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  driver.stderr.on('data', (data) => { errors += data; });
  const base = `http://127.0.0.1:${port}`;
  const end = Date.now() + 10000;
  for (;;) {
    try {
      if ((await fetch(`${base}/status`)).ok) break;
    } catch {
      // not listening yet
    }
    if (driver.exitCode !== null || Date.now() > end) {
      driver.kill();
      throw new Error(`${program} did not answer on port ${port}: ${errors}`);
    }
    await sleep(50);
  }
  return { base, close: () => driver.kill() };
}

// One session's commands.
export class Session {
  static async create(base, capabilities) {
    const { sessionId } = await command(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(base, sessionId);
  }

  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  send(method, path, body) {
    return command(this.base, method, `/session/${this.id}${path}`, body);
  }

  // fn(...args) in the page; a promise it returns is awaited.
  execute(fn, ...args) {
    return this.send('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async element(selector) {
    const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  keys(actions) {
    return this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  close() {
    return this.send('DELETE', '');
  }
}

async function command(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
  return answer.value;
}
