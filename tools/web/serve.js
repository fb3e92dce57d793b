#!/usr/bin/env node
// A tiny static server for the web build (no dependencies): the files at the top of one
// folder, on 127.0.0.1 only, with no-cache headers so a rebuilt page is always fetched anew.
// Prints "serving http://127.0.0.1:PORT/" once it listens (PORT 0 picks a free port).
// Usage: node tools/web/serve.js [--root DIR] [--port PORT] [--host 127.0.0.1]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = path.resolve(option('--root', path.join(__dirname, '..', '..', 'build-web')));
const port = Number(option('--port', process.env.PORT || '8930'));
const host = option('--host', '127.0.0.1');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};

function send(res, status, headers, body) {
  res.writeHead(status, Object.assign({
    'Cache-Control': 'no-store, no-cache, must-revalidate, max-age=0',
    'Pragma': 'no-cache',
    'Expires': '0',
    'X-Content-Type-Options': 'nosniff',
  }, headers));
  res.end(body);
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    send(res, 405, { 'Allow': 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed\n');
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
  } catch (e) {
    send(res, 400, { 'Content-Type': 'text/plain' }, 'bad request\n');
    return;
  }
  if (name === '') name = 'index.html';
  // Only plain files at the top of the folder: no subfolders, no hidden files.
  if (name.includes('/') || name.includes('\\') || name.startsWith('.') || !(path.extname(name) in types)) {
    send(res, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
    return;
  }
  const file = path.join(root, name);
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      send(res, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
      return;
    }
    const headers = { 'Content-Type': types[path.extname(name)], 'Content-Length': st.size };
    if (req.method === 'HEAD') {
      send(res, 200, headers);
      return;
    }
    res.writeHead(200, Object.assign({
      'Cache-Control': 'no-store, no-cache, must-revalidate, max-age=0',
      'Pragma': 'no-cache',
      'Expires': '0',
      'X-Content-Type-Options': 'nosniff',
    }, headers));
    fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
  });
});

server.on('error', (e) => {
  console.error(`serve: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  console.log(`serving http://${host}:${server.address().port}/ from ${root}`);
});
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => server.close(() => process.exit(0)));
