#!/usr/bin/env node
// A small static server for the web build (no dependencies): the files at the top of one
// folder, served as a static host should serve them (docs/web.md):
//   - the right types, application/wasm and application/manifest+json among them;
//   - compressed when the browser takes it: NAME.br or NAME.gz beside NAME (the build writes
//     them) goes out with Content-Encoding, Vary: Accept-Encoding and its own ETag;
//   - Cache-Control: no-cache on everything, with ETag and Last-Modified, so the browser always
//     asks and a file that did not change costs a 304. The service worker keeps the game's own
//     copies; sw.js itself must never be cached for long, or updates would wait for it.
// Prints "serving http://HOST:PORT/ from ROOT" once it listens (PORT 0 picks a free port), and
// with --host 0.0.0.0 the addresses a phone on the same network can use.
// With --log, one line per request on standard output: "GET /name STATUS BYTES ENCODING".
// Usage: node tools/web/serve.js [--root DIR] [--port PORT] [--host 127.0.0.1] [--log]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = path.resolve(option('--root', path.join(__dirname, '..', '..', 'build-web')));
const port = Number(option('--port', process.env.PORT || '8930'));
const host = option('--host', '127.0.0.1');
const log = args.includes('--log');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};
// Preferred first: brotli, then gzip.
const encodings = [{ name: 'br', ext: '.br' }, { name: 'gzip', ext: '.gz' }];

const common = {
  'Cache-Control': 'no-cache',
  'X-Content-Type-Options': 'nosniff',
};

function accepts(req, encoding) {
  const header = String(req.headers['accept-encoding'] || '');
  return header.split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    return name.trim().toLowerCase() === encoding && !(q && Number(q[1]) === 0);
  });
}

function statFile(file) {
  try {
    const st = fs.statSync(file);
    return st.isFile() ? st : null;
  } catch (e) {
    return null;
  }
}

function send(req, res, status, headers, body, note = '') {
  res.writeHead(status, Object.assign({}, common, headers));
  res.end(req.method === 'HEAD' ? undefined : body);
  if (log) console.log(`${req.method} ${req.url} ${status} ${body ? body.length : 0} ${note}`.trimEnd());
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    send(req, res, 405, { 'Allow': 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed\n');
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
  } catch (e) {
    send(req, res, 400, { 'Content-Type': 'text/plain' }, 'bad request\n');
    return;
  }
  if (name === '') name = 'index.html';
  // Only plain files at the top of the folder: no subfolders, no hidden files, no .gz asked for.
  if (name.includes('/') || name.includes('\\') || name.startsWith('.') || !(path.extname(name) in types)) {
    send(req, res, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
    return;
  }
  const file = path.join(root, name);
  const plain = statFile(file);
  if (!plain) {
    send(req, res, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
    return;
  }
  let chosen = { file, st: plain, encoding: null };
  for (const enc of encodings) {
    if (!accepts(req, enc.name)) continue;
    const st = statFile(file + enc.ext);
    // A compressed copy older than its file is left over from an earlier build: not used.
    if (st && st.mtimeMs >= plain.mtimeMs) {
      chosen = { file: file + enc.ext, st, encoding: enc.name };
      break;
    }
  }
  const etag = `"${chosen.st.size.toString(16)}-${Math.floor(chosen.st.mtimeMs).toString(16)}${chosen.encoding ? '-' + chosen.encoding : ''}"`;
  const headers = {
    'Content-Type': types[path.extname(name)],
    'ETag': etag,
    'Last-Modified': plain.mtime.toUTCString(),
    'Vary': 'Accept-Encoding',
  };
  if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
  const match = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
  if (match.includes(etag)) {
    send(req, res, 304, headers, null);
    return;
  }
  headers['Content-Length'] = chosen.st.size;
  if (req.method === 'HEAD') {
    send(req, res, 200, headers, null);
    return;
  }
  res.writeHead(200, Object.assign({}, common, headers));
  fs.createReadStream(chosen.file).on('error', () => res.destroy()).pipe(res);
  if (log) console.log(`GET ${req.url} 200 ${chosen.st.size} ${chosen.encoding || ''}`.trimEnd());
});

// The addresses of this machine's network interfaces, for a phone on the same network.
function lanAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list || []) {
      if (!a.internal && a.family === 'IPv4') out.push(a.address);
    }
  }
  return out;
}

server.on('error', (e) => {
  console.error(`serve: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const p = server.address().port;
  const shown = host.includes(':') ? `[${host}]` : host;
  console.log(`serving http://${shown}:${p}/ from ${root}`);
  if (host === '0.0.0.0' || host === '::') {
    for (const a of lanAddresses()) console.log(`  on the network: http://${a}:${p}/`);
  }
});
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
