#!/usr/bin/env node
// The site's own small static server: node web/serve.mjs [SITE] [--port N].
// It listens on 127.0.0.1 only, sends the .br or .gz copy the build put beside
// each file to browsers that take it (Content-Encoding, Vary), and lets them
// keep files but ask each time whether they changed (no-cache with an ETag,
// answered 304), since the file names do not change between builds.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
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

// The copies the build makes, best first.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// The codings an Accept-Encoding header allows (q=0 refuses one).
function accepted(header) {
  const allowed = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) allowed.add(name);
  }
  return allowed;
}

async function fileOrNull(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Serves `root` on 127.0.0.1 (port 0: a free one); resolves to { url, close, requests }.
export async function serveSite(root, { port = 0 } = {}) {
  const base = normalize(resolve(root));
  const requests = [];
  const server = createServer(async (request, response) => {
    response.setHeader('X-Content-Type-Options', 'nosniff');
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
    requests.push(path);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(base + sep) || path.includes('\0')) {
      response.writeHead(403).end();
      return;
    }
    const plain = await fileOrNull(file);
    if (!plain) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Nenalezeno.\n');
      return;
    }
    const allowed = accepted(request.headers['accept-encoding']);
    let body = file;
    let info = plain;
    let encoding = null;
    for (const { name, suffix } of ENCODINGS) {
      const copy = allowed.has(name) && await fileOrNull(file + suffix);
      if (copy) {
        body = file + suffix;
        info = copy;
        encoding = name;
        break;
      }
    }
    const etag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}-${encoding ?? 'identity'}"`;
    const headers = {
      'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = info.size;
    try {
      const bytes = request.method === 'HEAD' ? null : await readFile(body);
      response.writeHead(200, headers).end(bytes);
    } catch {
      response.writeHead(500).end();
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections?.();
    }),
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args[at + 1]) : 8000;
  const root = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1] === '--port')) ?? 'build/web/site';
  if (!Number.isInteger(port) || port < 0 || port > 65535 || !(await fileOrNull(join(root, 'index.html')))) {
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
