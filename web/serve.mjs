#!/usr/bin/env node
// The site's own small static server: node web/serve.mjs [SITE] [--port N].
// It listens on 127.0.0.1 only, sends the .br or .gz copy the build put beside
// each file to browsers that take it (Content-Encoding, Vary), and lets them
// keep files but ask each time whether they changed (no-cache with an ETag,
// answered 304), since the file names do not change between builds. It is meant
// to be left running: only files whose real path is inside the site, only for
// its own Host, with timeouts and a cap on connections, and no request log.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// The copies the build makes, best first; identity last, so that a tie goes to the smaller copy.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }, { name: 'identity', suffix: '' }];

// Accept-Encoding as a map from coding to weight; null when the header is absent.
// A member whose weight is not a valid qvalue is dropped rather than guessed at.
export function weights(header) {
  if (header === undefined) return null;
  const map = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map((p) => p.trim());
    if (!name) continue;
    let q = 1;
    const given = params.find((p) => p.startsWith('q='));
    if (given) {
      if (!/^(0(\.\d{0,3})?|1(\.0{0,3})?)$/.test(given.slice(2))) continue;
      q = Number(given.slice(2));
    }
    map.set(name, q);
  }
  return map;
}

// The weight a client gives one coding: its own entry, else `*`'s; identity is
// acceptable unless refused by name or by `*;q=0`, but after any coding it lists.
function weightOf(map, name) {
  if (map.has(name)) return map.get(name);
  if (map.has('*')) return map.get('*');
  return name === 'identity' ? 0.0001 : 0;
}

// The best of the copies that exist for a client, or null when it takes none of them.
export function chooseEncoding(header, available) {
  const map = weights(header);
  if (!map) return available.includes('identity') ? 'identity' : available[0] ?? null;
  let best = null;
  let bestQ = 0;
  for (const name of available) {
    const q = weightOf(map, name);
    if (q > bestQ) [best, bestQ] = [name, q];
  }
  return best;
}

// If-None-Match by weak comparison: `*` or any tag in the list, W/ or not.
export function noneMatch(header, etag) {
  if (header === undefined) return false;
  if (header.trim() === '*') return true;
  const opaque = (tag) => tag.trim().replace(/^W\//, '');
  return header.split(',').some((tag) => opaque(tag) === opaque(etag));
}

async function fileOrNull(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The file behind `path` if its real path lies inside `realBase` (a symlink out is refused).
async function inside(realBase, path) {
  try {
    const real = await realpath(path);
    return real.startsWith(realBase + sep) ? fileOrNull(real).then((info) => info && { real, info }) : null;
  } catch {
    return null;
  }
}

// The policy the page runs under (the README gives it to hosts): scripts only
// from the site, wasm compiled, no inline script; styles inline too, as xterm.js
// and the help set them; no framing, no referrer.
export const POLICY = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

const LIMITS = {
  headersMs: 10_000,
  requestMs: 30_000,
  idleMs: 15_000,
  connections: 64,
};

// Serves `root` on 127.0.0.1 (port 0: a free one); resolves to { url, close }.
// For the tests only, `limits` shortens the timeouts and `log` (an array) gets
// [path, status] for each answer; otherwise nothing is kept per request.
export async function serveSite(root, { port = 0, limits = {}, log = null } = {}) {
  const { headersMs, requestMs, idleMs, connections } = { ...LIMITS, ...limits };
  const base = await realpath(normalize(resolve(root)));
  let hosts = new Set();
  const server = createServer({ headersTimeout: headersMs, requestTimeout: requestMs, keepAliveTimeout: idleMs,
    connectionsCheckingInterval: Math.min(headersMs, 1000) }, async (request, response) => {
    response.setHeader('X-Content-Type-Options', 'nosniff');
    response.setHeader('Content-Security-Policy', POLICY);
    response.setHeader('Referrer-Policy', 'no-referrer');
    response.setHeader('X-Frame-Options', 'DENY');
    if (log) response.on('finish', () => log.push([new URL(request.url, 'http://127.0.0.1').pathname, response.statusCode]));
    // A page on another name that resolves here (DNS rebinding) must not read the site.
    if (!hosts.has((request.headers.host ?? '').toLowerCase())) {
      response.writeHead(421, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Neznámý host.\n');
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(base + sep) || path.includes('\0')) {
      response.writeHead(403).end();
      return;
    }
    const plain = await inside(base, file);
    if (!plain) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Nenalezeno.\n');
      return;
    }
    const copies = new Map([['identity', plain]]);
    for (const { name, suffix } of ENCODINGS.slice(0, -1)) {
      const copy = await inside(base, file + suffix);
      if (copy) copies.set(name, copy);
    }
    const encoding = chooseEncoding(request.headers['accept-encoding'], ENCODINGS.map((e) => e.name).filter((n) => copies.has(n)));
    const headers = {
      'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    if (!encoding) {
      response.writeHead(406, headers).end();
      return;
    }
    const { real: body, info } = copies.get(encoding);
    headers.ETag = `"${plain.info.size.toString(36)}-${Math.floor(plain.info.mtimeMs).toString(36)}-${encoding}"`;
    if (noneMatch(request.headers['if-none-match'], headers.ETag)) {
      response.writeHead(304, headers).end();
      return;
    }
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = info.size;
    try {
      const bytes = request.method === 'HEAD' ? null : await readFile(body);
      response.writeHead(200, headers).end(bytes);
    } catch {
      response.writeHead(500).end();
    }
  });
  server.maxConnections = connections;
  // The headers timeout also ends a connection that never sends a byte; this
  // one ends a socket where nothing moves either way (a client that stops reading).
  server.setTimeout(idleMs);
  // CONNECT and methods Node's parser does not know would otherwise get no answer or a 400.
  const refuse = (socket, status) => {
    if (socket.writable) socket.end(`HTTP/1.1 ${status}\r\nAllow: GET, HEAD\r\nContent-Length: 0\r\nConnection: close\r\n\r\n`);
    else socket.destroy();
  };
  server.on('connect', (_request, socket) => refuse(socket, '405 Method Not Allowed'));
  server.on('clientError', (error, socket) => {
    const status = {
      HPE_INVALID_METHOD: '405 Method Not Allowed',
      HPE_HEADER_OVERFLOW: '431 Request Header Fields Too Large',
      ERR_HTTP_REQUEST_TIMEOUT: '408 Request Timeout',
    }[error.code] ?? '400 Bad Request';
    refuse(socket, status);
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  const bound = server.address().port;
  hosts = new Set([`127.0.0.1:${bound}`, `localhost:${bound}`]);
  if (bound === 80) hosts = new Set([...hosts, '127.0.0.1', 'localhost']);
  return {
    url: `http://127.0.0.1:${bound}/`,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections?.();
    }),
  };
}

// A port as typed: decimal digits only, 1-65535.
export function parsePort(text) {
  if (!/^[0-9]{1,5}$/.test(text ?? '')) return null;
  const port = Number(text);
  return port >= 1 && port <= 65535 ? port : null;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--port');
  const port = at >= 0 ? parsePort(args[at + 1]) : 8000;
  const root = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1] === '--port')) ?? 'build/web/site';
  if (port === null || !(await fileOrNull(join(root, 'index.html')))) {
    console.error('usage: node web/serve.mjs [SITE] [--port N]   (SITE: the built site, build/web/site by default)');
    process.exit(2);
  }
  try {
    const site = await serveSite(root, { port });
    console.log(`estranzo: ${site.url} (Ctrl+C ends the server)`);
  } catch (e) {
    console.error(`estranzo: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
