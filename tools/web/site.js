#!/usr/bin/env node
// Makes the web build's folder a site: beside the game's files that emscripten wrote
// (sevenday-zoo.js, .wasm, .data) it puts the page, the app's manifest and icons, the music
// and the sound effects (loaded after the first frame, so not in the data package) and the
// service worker, and
// writes a compressed copy (.br and .gz) beside each file that compresses.
//
// The build's version is a hash of everything the service worker keeps: the page and the
// service worker carry it (both are stamped from web/index.html and web/sw.js), and the
// service worker's list names each kept file with its size and SHA-256, so a new build is a
// new version, installed whole or not at all.
//
// Run by web/CMakeLists.txt after each link; by hand it remakes a folder whose game files
// changed (the browser test does that to deploy a "new build").
// Usage: node tools/web/site.js --out DIR [--web DIR] [--assets DIR]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const repo = path.resolve(__dirname, '..', '..');
const out = path.resolve(option('--out', path.join(repo, 'build-web')));
const web = path.resolve(option('--web', path.join(repo, 'web')));
const assets = path.resolve(option('--assets', path.join(repo, 'assets')));

// Copied beside the game: [name in the site, source].
const copies = [
  ['manifest.webmanifest', path.join(web, 'manifest.webmanifest')],
  ['icon-64.png', path.join(assets, 'icon', 'icon-64.png')],
  ['icon-192.png', path.join(web, 'icons', 'icon-192.png')],
  ['icon-256.png', path.join(assets, 'icon', 'icon-256.png')],
  ['icon-512.png', path.join(assets, 'icon', 'icon-512.png')],
  ['icon.svg', path.join(assets, 'icon', 'icon.svg')],
  ['icon-maskable-512.png', path.join(web, 'icons', 'icon-maskable-512.png')],
  ['bgm5.mp3', path.join(assets, 'bgm5.mp3')],
];
// What comes after the first frame (the page fetches it and puts it at `path` in the game's
// files): the music and the sound effects, not needed to show the opening.
const late = [{ name: 'bgm5.mp3', path: '/assets/bgm5.mp3' }];
for (const name of fs.readdirSync(path.join(assets, 'sounds')).filter((n) => n.endsWith('.wav')).sort()) {
  copies.push([name, path.join(assets, 'sounds', name)]);
  late.push({ name, path: `/assets/sounds/${name}` });
}
// What the page fetches itself before the game starts, with a progress bar.
const game = { js: 'sevenday-zoo.js', wasm: 'sevenday-zoo.wasm', data: 'sevenday-zoo.data' };
// What the service worker keeps for playing offline: the page and all it loads, and the
// smaller icons (the big ones are fetched only by a browser that installs the app). The page
// is listed last: it is stamped with the version of the others.
const kept = ['sevenday-zoo.js', 'sevenday-zoo.wasm', 'sevenday-zoo.data', ...late.map((f) => f.name),
  'manifest.webmanifest', 'icon-64.png', 'icon-192.png', 'icon.svg'];
// Compressed copies for these (PNG and MP3 are compressed already).
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.wav', '.webmanifest', '.svg', '.json']);

function fail(text) {
  console.error(`site: ${text}`);
  process.exit(1);
}
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

for (const name of [game.js, game.wasm, game.data]) {
  if (!fs.existsSync(path.join(out, name))) fail(`${path.join(out, name)} is missing (link the game first)`);
}
// Only copy when the content differs, so that unchanged files keep their time (and the
// server's ETag).
function copyIfDifferent(from, to) {
  const bytes = fs.readFileSync(from);
  if (fs.existsSync(to) && fs.readFileSync(to).equals(bytes)) return;
  fs.writeFileSync(to, bytes);
}
function writeIfDifferent(to, bytes) {
  if (fs.existsSync(to) && fs.readFileSync(to).equals(bytes)) return;
  fs.writeFileSync(to, bytes);
}
for (const [name, from] of copies) {
  if (!fs.existsSync(from)) fail(`${from} is missing`);
  copyIfDifferent(from, path.join(out, name));
}

const files = kept.map((name) => {
  const bytes = fs.readFileSync(path.join(out, name));
  return { name, size: bytes.length, sha256: sha256(bytes) };
});
const pageTemplate = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
const workerTemplate = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
const version = sha256([...files.map((f) => `${f.name} ${f.sha256}`), sha256(pageTemplate), sha256(workerTemplate)]
  .join('\n')).slice(0, 16);

const marker = '/*@BUILD@*/null';
function stamp(template, value, what) {
  if (template.split(marker).length !== 2) fail(`${what} must hold ${marker} exactly once`);
  return template.replace(marker, JSON.stringify(value));
}
const size = (name) => files.find((f) => f.name === name).size;
const page = stamp(pageTemplate, {
  version,
  files: Object.fromEntries(Object.entries(game).map(([key, name]) => [key, { name, size: size(name) }])),
  late: late.map((f) => ({ name: f.name, size: size(f.name), path: f.path })),
}, 'web/index.html');
writeIfDifferent(path.join(out, 'index.html'), Buffer.from(page));
const pageBytes = Buffer.from(page);
files.push({ name: 'index.html', size: pageBytes.length, sha256: sha256(pageBytes) });
writeIfDifferent(path.join(out, 'sw.js'), Buffer.from(stamp(workerTemplate, { version, files }, 'web/sw.js')));

// Compressed copies, rewritten only when their file changed since.
let wire = 0, plain = 0;
const sizes = [];
for (const name of [...files.map((f) => f.name), 'sw.js', 'icon-256.png', 'icon-512.png', 'icon-maskable-512.png']) {
  const file = path.join(out, name);
  const st = fs.statSync(file);
  let best = st.size;
  for (const [ext, squeeze] of [
    ['.gz', (b) => zlib.gzipSync(b, { level: 9 })],
    ['.br', (b) => zlib.brotliCompressSync(b, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length },
    })],
  ]) {
    const copy = file + ext;
    if (!compressible.has(path.extname(name))) {
      fs.rmSync(copy, { force: true });
      continue;
    }
    let small;
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= st.mtimeMs) {
      small = fs.statSync(copy).size;
    } else {
      const bytes = squeeze(fs.readFileSync(file));
      fs.writeFileSync(copy, bytes);
      small = bytes.length;
    }
    if (ext === '.br') best = Math.min(best, small);
  }
  if (kept.includes(name) || name === 'index.html') {
    wire += best;
    plain += st.size;
  }
  sizes.push(`${name} ${st.size}${best < st.size ? ` (${best} compressed)` : ''}`);
}
console.log(`site: version ${version}; kept for offline ${plain} bytes, ${wire} compressed`);
if (process.env.ZOO_SITE_VERBOSE) console.log(sizes.join('\n'));
