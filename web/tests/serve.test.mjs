// The site's own server (web/serve.mjs) over plain HTTP: the compressed copy a
// client takes, with its Content-Encoding, revalidation by ETag, only
// 127.0.0.1, and nothing outside the site folder; and the attacks a server left
// running meets: symlinks out, a rebound Host, a long path, idle and slow
// connections, odd methods and ports.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { Agent, request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { serveSite } from '../serve.mjs';

let base;
let folder;
let site;
const PAGE = Buffer.from('<!doctype html><title>x</title>' + 'estranzo '.repeat(200));

before(async () => {
  // The site in a folder of its own, with a file beside it that must stay out of reach.
  base = mkdtempSync(join(tmpdir(), 'estranzo-serve-'));
  folder = join(base, 'site');
  mkdirSync(folder);
  writeFileSync(join(folder, 'index.html'), PAGE);
  writeFileSync(join(folder, 'index.html.gz'), gzipSync(PAGE));
  writeFileSync(join(folder, 'index.html.br'), brotliCompressSync(PAGE));
  writeFileSync(join(folder, 'plain.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(base, 'estranzo-outside.txt'), 'outside');
  mkdirSync(join(base, 'elsewhere'));
  writeFileSync(join(base, 'elsewhere', 'secret.txt'), 'outside');
  symlinkSync(join(base, 'estranzo-outside.txt'), join(folder, 'leak.txt'));
  symlinkSync(join(base, 'elsewhere'), join(folder, 'etc'));
  symlinkSync('index.html', join(folder, 'same.html'));
  // A copy that leads out must not be sent in place of the file it stands beside.
  writeFileSync(join(folder, 'note.txt'), 'inside');
  symlinkSync(join(base, 'estranzo-outside.txt'), join(folder, 'note.txt.gz'));
  site = await serveSite(folder);
});

after(async () => {
  await site?.close();
  rmSync(base, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET', { server = site, agent } = {}) {
  return new Promise((resolve, reject) => {
    const url = new URL(server.url);
    const req = request({ host: url.hostname, port: url.port, path, method, headers, agent }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('each client gets the copy it takes, marked with its encoding, and the same bytes once decoded', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
    { accept: 'gzip, deflate', encoding: 'gzip', decode: gunzipSync },
    { accept: 'br;q=0, gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: undefined, encoding: undefined, decode: (body) => body },
    { accept: 'identity', encoding: undefined, decode: (body) => body },
  ];
  for (const { accept, encoding, decode } of cases) {
    const response = await get('/', accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(response.status, 200, accept);
    assert.equal(response.headers['content-encoding'], encoding, accept);
    assert.equal(response.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(response.headers.vary, 'Accept-Encoding');
    assert.equal(response.headers['cache-control'], 'no-cache');
    assert.equal(Number(response.headers['content-length']), response.body.length);
    assert.ok(decode(response.body).equals(PAGE), accept);
  }
  // A file without copies goes as it is, under its own type.
  const wasm = await get('/plain.wasm', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(wasm.headers['content-encoding'], undefined);
  assert.equal(wasm.headers['content-type'], 'application/wasm');
});

test('a client that has a file is told 304 when it has not changed, per encoding', async () => {
  const first = await get('/index.html', { 'Accept-Encoding': 'gzip' });
  const again = await get('/index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const other = await get('/index.html', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  assert.equal(other.status, 200, 'the brotli copy is another representation');
  const head = await get('/', { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal((await get('/', {}, 'POST')).status, 405);
});

test('it listens on 127.0.0.1 only and serves nothing outside the site folder', async () => {
  assert.match(site.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  for (const path of ['/../estranzo-outside.txt', '/..%2festranzo-outside.txt', '/%2e%2e/estranzo-outside.txt', '/missing', '/%E0%A4%A']) {
    const response = await get(path);
    assert.ok([400, 403, 404].includes(response.status), `${path}: ${response.status}`);
    assert.ok(!response.body.toString().includes('outside'), path);
  }
});

// Whatever a raw request gets back before the server closes the connection.
function raw(text, server = site) {
  return new Promise((resolve) => {
    const socket = connect(Number(new URL(server.url).port), '127.0.0.1');
    let answer = '';
    socket.on('data', (chunk) => { answer += chunk; });
    socket.on('error', () => {});
    socket.on('close', () => resolve(answer));
    socket.write(text);
  });
}

test('a symlink out of the site is refused, a file or folder; one inside it is served', async () => {
  for (const path of ['/leak.txt', '/etc/secret.txt', '/etc/']) {
    const response = await get(path);
    assert.equal(response.status, 404, path);
    assert.ok(!response.body.toString().includes('outside'), path);
  }
  assert.ok((await get('/same.html')).body.equals(PAGE));
  const note = await get('/note.txt', { 'Accept-Encoding': 'gzip' });
  assert.equal(note.headers['content-encoding'], undefined, 'the copy that leads out is passed over');
  assert.equal(note.body.toString(), 'inside');
});

test('only requests for its own address are answered (no DNS rebinding)', async () => {
  const { port } = new URL(site.url);
  const cases = [
    [`127.0.0.1:${port}`, 200], [`localhost:${port}`, 200], [`LocalHost:${port}`, 200],
    [`attacker.example:${port}`, 421], ['attacker.example', 421], ['127.0.0.1', 421],
    [`127.0.0.1:${Number(port) + 1}`, 421], [`127.0.0.1:${port}.attacker.example`, 421],
  ];
  for (const [host, status] of cases) {
    const response = await get('/', { Host: host });
    assert.equal(response.status, status, host);
    if (status !== 200) assert.ok(!response.body.includes('estranzo'), host);
  }
  assert.match(await raw('GET / HTTP/1.0\r\n\r\n'), /^HTTP\/1\.1 421 /, 'no Host at all');
});

test('If-None-Match by weak comparison: *, a list, a W/ tag', async () => {
  const { etag } = (await get('/', { 'Accept-Encoding': 'gzip' })).headers;
  const cases = [
    ['*', 304], [etag, 304], [`W/${etag}`, 304], [`"other", ${etag}`, 304], [`"a",W/${etag} ,"b"`, 304],
    ['"other"', 200], ['"other", W/"else"', 200], [etag.slice(0, -1), 200],
  ];
  for (const [header, status] of cases) {
    assert.equal((await get('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': header })).status, status, header);
  }
  assert.equal((await get('/missing', { 'If-None-Match': '*' })).status, 404, '* does not match what is not there');
});

test('Accept-Encoding weights choose the copy, as HTTP says', async () => {
  const cases = [
    ['/', '*', 200, 'br'],
    ['/', 'gzip;q=1, br;q=0.1', 200, 'gzip'],
    ['/', 'GZIP;Q=0.5, br;q=0.4', 200, 'gzip'],
    ['/', 'br;q=0.5, gzip;q=0.5', 200, 'br'],
    ['/', '*;q=0, gzip', 200, 'gzip'],
    ['/', 'br;q=2, gzip', 200, 'gzip'],
    ['/', 'gzip;q=0.5', 200, 'gzip'],
    ['/', '', 200, undefined],
    ['/', 'deflate', 200, undefined],
    ['/', 'identity;q=0', 406, undefined],
    ['/', '*;q=0', 406, undefined],
    ['/', 'identity;q=0, gzip;q=0.1', 200, 'gzip'],
    ['/plain.wasm', 'gzip;q=0', 200, undefined],
    ['/plain.wasm', 'br, identity;q=0', 406, undefined],
  ];
  for (const [path, accept, status, encoding] of cases) {
    const response = await get(path, { 'Accept-Encoding': accept });
    assert.equal(response.status, status, `${path} ${accept}`);
    assert.equal(response.headers['content-encoding'], encoding, `${path} ${accept}`);
  }
});

test('CONNECT and methods it does not serve get 405; a megabyte path 431; the server stays up', async () => {
  const { port } = new URL(site.url);
  for (const method of ['CONNECT 127.0.0.1:22', 'FOO /', 'DELETE /', 'OPTIONS /', 'PROPFIND /']) {
    const answer = await raw(`${method} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`);
    assert.match(answer, /^HTTP\/1\.1 405 /, method);
  }
  const long = await raw(`GET /${'a'.repeat(1 << 20)} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
  assert.match(long, /^HTTP\/1\.1 431 /);
  assert.equal((await get('/')).status, 200);
});

test('requests with long paths leave nothing behind', async () => {
  setFlagsFromString('--expose-gc');
  const gc = runInNewContext('gc');
  const agent = new Agent({ keepAlive: true, maxSockets: 8 });
  const path = (i) => `/${i}-${'x'.repeat(8000)}`;
  const round = async (from) => {
    for (let i = from; i < from + 3000; i += 50) {
      await Promise.all(Array.from({ length: 50 }, (_, j) => get(path(i + j), {}, 'GET', { agent })));
    }
  };
  await round(0);
  gc();
  const before = process.memoryUsage().heapUsed;
  await round(3000);
  gc();
  // Kept, the 3,000 paths would be 24 MB.
  assert.ok(process.memoryUsage().heapUsed - before < 8e6, `${process.memoryUsage().heapUsed - before} bytes more`);
  agent.destroy();
});

test('silent and slow connections are closed, and no more than the limit are held', async () => {
  const server = await serveSite(folder, { limits: { headersMs: 600, idleMs: 1500, connections: 20 } });
  try {
    const port = Number(new URL(server.url).port);
    const start = Date.now();
    const closed = [];
    const sockets = Array.from({ length: 300 }, () => {
      const socket = connect(port, '127.0.0.1');
      socket.on('error', () => {});
      socket.resume();
      socket.on('close', () => closed.push(Date.now() - start));
      return socket;
    });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.ok(closed.length >= 280, `${closed.length} of 300 dropped over the limit`);
    await new Promise((resolve) => { const wait = setInterval(() => closed.length === 300 && resolve(clearInterval(wait)), 50); });
    assert.ok(Math.max(...closed) < 5000, `the last silent one closed after ${Math.max(...closed)} ms`);
    sockets.forEach((socket) => socket.destroy());

    // One header line every 200 ms keeps the socket busy but never ends the request.
    const slow = connect(port, '127.0.0.1');
    slow.on('error', () => {});
    slow.resume();
    slow.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n`);
    const drip = setInterval(() => slow.writable && slow.write('X-A: b\r\n'), 200);
    const slowStart = Date.now();
    await new Promise((resolve) => slow.on('close', resolve));
    clearInterval(drip);
    assert.ok(Date.now() - slowStart < 4000, `the slow request lasted ${Date.now() - slowStart} ms`);
    assert.equal((await get('/', {}, 'GET', { server })).status, 200, 'and it still serves');
  } finally {
    await server.close();
  }
});

test('the command takes a port in decimal, 1 to 65535, and nothing else', () => {
  const serve = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');
  for (const port of ['', '0x4687', '1.8527e4', '0', '65536', '-1', ' 80', '80a', '+80', '1e3']) {
    const run = spawnSync(process.execPath, [serve, folder, '--port', port], { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 2, `--port '${port}'`);
    assert.match(run.stderr, /usage/, `--port '${port}'`);
  }
  const missing = spawnSync(process.execPath, [serve, folder, '--port'], { encoding: 'utf8', timeout: 10000 });
  assert.equal(missing.status, 2);
});
