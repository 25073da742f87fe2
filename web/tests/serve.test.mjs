// The site's own server (web/serve.mjs) over plain HTTP: the compressed copy a
// client takes, with its Content-Encoding, revalidation by ETag, only
// 127.0.0.1, and nothing outside the site folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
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
  site = await serveSite(folder);
});

after(async () => {
  await site?.close();
  rmSync(base, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const url = new URL(site.url);
    const req = request({ host: url.hostname, port: url.port, path, method, headers }, (response) => {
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
