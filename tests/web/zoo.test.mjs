// The web build in headless Chromium, on a phone-sized touch screen: a first visit on a slow
// network within its budgets, the manifest, the opening, a swipe to an area, a level bought
// there, the page hidden and shown again, a second visit from the app's cache, a reload and a
// closed tab that keep the level, a reload offline, a new build taking over, and leaving;
// and, without the browser, that every picture the game's sources name is among the assets.
// Screenshots go to tests/web/screenshots/.
//
// The test serves a copy of ZOO_WEB_OUT (default build-web/) itself, with tools/web/serve.js.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from '../../tools/web/serve_child.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const shots = process.env.ZOO_WEB_SHOTS || path.join(here, 'screenshots');

// Where things stand on the 640 x 960 stage (areas/area_page.cpp, areas/window_looks.*).
const STAGE_W = 640, STAGE_H = 960;
const LEVEL_UP = { x: 42 + 262 / 2, y: 680 + 104 / 2 };                 // 升级 on an area page
const BUY = { x: 60 + (520 - 300) / 2 + 300 / 2, y: 232 + 288 + 104 / 2 }; // 购买 in the level window
const CLOSE = { x: 60 + 520 - 112 - 16 + 112 / 2, y: 232 + (88 - 56) / 2 - 3 + 56 / 2 }; // 关闭
const OPENING_TAPS = 12;
// 确定 in the desktop services' leave confirmation (desktop/exit_confirm.cpp).
const LEAVE_OK = { x: (640 - 520) / 2 + (520 - 2 * 200 - 40) / 2 + 200 / 2, y: (960 - 330) / 2 - 20 + 210 + 80 / 2 };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
}

// The build copied to a folder of its own, served by tools/web/serve.js with a log of what it
// sends (a new build is deployed there later). take() hands over the requests logged since the
// last call: { path, status, bytes }.
async function serveCopy() {
  const from = process.env.ZOO_WEB_OUT || path.join(repo, 'build-web');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'zoo-web-'));
  for (const name of fs.readdirSync(from)) {
    if (fs.statSync(path.join(from, name)).isFile()) fs.copyFileSync(path.join(from, name), path.join(root, name));
  }
  const server = await startServer(root, ['--log']);
  let taken = 0;
  return {
    url: server.url, root,
    take() {
      const lines = server.output().split('\n');
      const fresh = lines.slice(taken, lines.length - 1);
      taken = lines.length - 1;
      return fresh.map((l) => /^GET (\S+) (\d+) (\d+)/.exec(l)).filter(Boolean)
        .map((m) => ({ path: m[1], status: Number(m[2]), bytes: Number(m[3]) }));
    },
    stop() {
      server.stop();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

const fileOf = (request) => request.path.replace(/^\//, '').replace(/\?.*$/, '') || 'index.html';
const bytesOf = (requests) => requests.reduce((sum, r) => sum + r.bytes, 0);

// The width and height a PNG says it has.
function pngSize(bytes) {
  return { w: bytes.readUInt32BE(16), h: bytes.readUInt32BE(20) };
}

// A stage point in the page's CSS pixels, through the letterbox the game draws.
async function toPage(page, p) {
  const { w, h } = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  const scale = Math.min(w / STAGE_W, h / STAGE_H);
  return { x: (w - STAGE_W * scale) / 2 + p.x * scale, y: (h - STAGE_H * scale) / 2 + p.y * scale };
}

const status = (page) => page.evaluate(() => window.zooStatus && window.zooStatus());
const dump = (page) => page.evaluate(() => window.zooDump && window.zooDump());

async function waitFor(page, what, ok, timeoutMs = 15000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await status(page);
    if (last && ok(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

// Frames pass: the game steps at 30 fps.
async function frames(page, n) {
  const start = (await status(page)).frame;
  return waitFor(page, `${n} frames`, (s) => s.frame >= start + n);
}

// Until the game runs at its pace again (the first second of a screen loads its pictures and
// texts, and a swipe slower than 0.9 s is no swipe).
async function settle(page) {
  const until = Date.now() + 15000;
  while (Date.now() < until) {
    const a = await status(page), t0 = Date.now();
    await page.waitForTimeout(500);
    const b = await status(page);
    if ((b.frame - a.frame) / ((Date.now() - t0) / 1000) >= 24) return;
  }
  throw new Error('the game does not reach its frame rate');
}

async function tap(page, p) {
  const at = await toPage(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger moving across the screen (touch events, as a phone sends them).
async function touchSwipe(page, cdp, from, to, ms = 120) {
  const a = await toPage(page, from), b = await toPage(page, to);
  const steps = 4;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(ms / steps);
    const x = a.x + (b.x - a.x) * i / steps, y = a.y + (b.y - a.y) * i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The same gesture with the mouse.
async function mouseDrag(page, from, to, ms = 120) {
  const a = await toPage(page, from), b = await toPage(page, to);
  const steps = 4;
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(ms / steps);
    await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
  }
  await page.mouse.up();
}

// The page hidden or shown as the browser does when the phone goes to its home screen and back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, name) });
}

// Booted, past the splash advert (modal while it shows), on a screen that takes input.
async function booted(page, screen) {
  return waitFor(page, `the ${screen} screen`, (s) => s.screen === screen && !s.modal && s.frame > 75 && s.drawn > 0,
    30000);
}

// The budgets of a first visit on a phone on a slow network (measured with Chromium's own
// throttling): what the page waits for before the game starts, and the first frame. The
// first frame's goal is 3 s; here, with software GL on a shared machine, it comes after 2.7
// to 3.1 s (docs/web.md), too close to the goal to hold it there without flaking, so the
// test holds it to 5 s, to catch it getting much worse.
const SLOW = { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 };
const CPU_SLOWDOWN = 4;
const FIRST_LOAD_BYTES = 2.5e6;
const FIRST_FRAME_MS = 5000;
// Everything a first visit downloads, the sounds and the offline copy included: the same
// 2.5 MB goal. Since the assets were made smaller at their source (tools/assets: quantised
// figures, emoji and icons, recompressed backdrops, effects at 22.05 kHz, leaner music, the
// font without other languages' and vertical forms) a first visit is about 2.30 MB in all
// (docs/web.md has the figures).
const FIRST_VISIT_BYTES = 2.5e6;

// The pages' complaints: errors, and whatever the game says on the console ("zoo: ...").
function watch(page, problems, allowed = []) {
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    const text = m.text();
    if (allowed.some((re) => re.test(text))) return;
    if (m.type() === 'error' || /^zoo:|^sevenday-zoo:/.test(text)) problems.push(`console ${m.type()}: ${text}`);
  });
}

// The build of the service worker that controls the page, or null.
const workerBuild = (page) => page.evaluate(() => new Promise((resolve) => {
  const c = navigator.serviceWorker.controller;
  if (!c) return resolve(null);
  const channel = new MessageChannel();
  channel.port1.onmessage = (e) => resolve(e.data.version);
  c.postMessage({ type: 'zoo-build?' }, [channel.port2]);
  setTimeout(() => resolve(null), 2000);
}));

async function until(what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

// On an area page: 升级, 购买 in its window, 关闭. Returns the area's new level.
async function buyLevel(page) {
  const before = (await status(page)).game.levels[0];
  await tap(page, LEVEL_UP);
  await frames(page, 10);
  await tap(page, BUY);
  const s = await waitFor(page, 'the level bought', (st) => st.game.levels[0] === before + 1);
  await frames(page, 10);
  await tap(page, CLOSE);
  await frames(page, 10);
  return s.game.levels[0];
}

async function toFirstArea(page, cdp) {
  await settle(page);
  await touchSwipe(page, cdp, { x: 560, y: 500 }, { x: 180, y: 505 });
  await waitFor(page, 'the first area page', (st) => st.game && st.game.page === 2);
  await frames(page, 40);  // the pages glide into place
}

// Only the pictures the game shows are made and packed (tools/assets/make_emoji.py keeps no
// sprite that nothing names): every picture named in the game's sources must then be there,
// or the renderer draws nothing in its place, on the phone as on the desktop.
test('every picture the game names is among the packed assets', () => {
  const folders = ['app', 'game', 'kit', 'balance', 'areas', 'animals', 'services', 'desktop', 'program',
    'platform', 'engine', 'save', 'web'];
  const named = new Set();
  const walk = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.(cpp|h)$/.test(e.name)) {
        for (const m of fs.readFileSync(p, 'utf8').matchAll(/"((?:emoji|people|animals)\/[a-z0-9-]+)"/g)) named.add(m[1]);
      }
    }
  };
  for (const f of folders) walk(path.join(repo, f));
  assert.ok(named.size > 40, `the sources name pictures (${named.size} found)`);
  const missing = [...named].filter((n) => !fs.existsSync(path.join(repo, 'assets', `${n}.png`)));
  assert.deepEqual(missing, [], 'pictures named in the sources but missing from assets/');
});

test('the game as a phone app: loads quickly, plays, keeps its record, works offline and updates', { timeout: 300000 }, async () => {
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  const server = await serveCopy();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  const problems = [];
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'en-GB',
    });
    let page = await context.newPage();
    watch(page, problems);
    let cdp = await context.newCDPSession(page);

    // 1. A first visit on a slow network and a slow phone: the loading bar follows the
    // downloads, the first frame comes within budget, the page waited for no more bytes than
    // the budget, and the service worker then takes control.
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, ...SLOW });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    server.take();
    await page.goto(server.url);
    const bar = [];
    await until('the loading screen to go', async () => {
      const b = await page.evaluate(() => ({
        width: parseFloat(document.getElementById('progress').style.width) || 0,
        text: document.getElementById('status').textContent,
        hidden: document.getElementById('loading').hidden,
      }));
      if (!b.hidden) bar.push(b);
      return b.hidden;
    }, 30000);
    let s = await booted(page, 'opening');
    const s0 = s;
    const firstFrameMs = s.page.firstFrameMs;
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const widths = bar.map((b) => b.width);
    assert.ok(widths.length >= 3, `the loading bar was seen moving (${widths.join(', ')})`);
    assert.deepEqual(widths, [...widths].sort((a, b) => a - b), 'the loading bar only moves forward');
    const final = await page.evaluate(() => ({
      width: document.getElementById('progress').style.width, text: document.getElementById('status').textContent,
    }));
    assert.equal(parseFloat(final.width), 100, 'the loading bar ended full');
    assert.match(final.text, /^Loading… ([\d.]+) \/ \1 MB$/, 'in the browser\'s language');
    s = await waitFor(page, 'the sounds and the offline copy', (st) => st.late === 'ready' && st.page.kept === 'yes' &&
      st.page.worker === 'registered', 30000);
    await until('the service worker in control', () => workerBuild(page));
    assert.equal(await workerBuild(page), s.page.build, 'the worker is of the page\'s build');
    await page.waitForTimeout(500);
    const firstVisit = server.take();
    const firstLoad = firstVisit.filter((r) => ['index.html', 'sevenday-zoo.js', 'sevenday-zoo.wasm',
      'sevenday-zoo.data'].includes(fileOf(r)));
    // Each file came once (the service worker's checks of what the page had are 304s, "not
    // modified", without a body).
    const names = firstVisit.filter((r) => r.status === 200).map(fileOf);
    assert.equal(new Set(names).size, names.length,
      `each file came once (${firstVisit.map((r) => `${fileOf(r)} ${r.status} ${r.bytes}`).join(', ')})`);
    console.log(`first visit: first frame ${Math.round(firstFrameMs)} ms; the game's start waited for ` +
      `${bytesOf(firstLoad)} bytes; ${bytesOf(firstVisit)} bytes in all (${firstVisit.length} requests)`);
    // The budgets are checked at the end, so that one over budget still lets the rest run.
    const budgets = () => {
      assert.ok(firstFrameMs <= FIRST_FRAME_MS, `first frame after ${Math.round(firstFrameMs)} ms ` +
        `(${JSON.stringify(s0.page.marks)})`);
      assert.ok(bytesOf(firstLoad) <= FIRST_LOAD_BYTES, `first load ${bytesOf(firstLoad)} bytes`);
      assert.ok(bytesOf(firstVisit) <= FIRST_VISIT_BYTES, `first visit ${bytesOf(firstVisit)} bytes`);
    };
    assert.equal(s.persist.available, true, 'IndexedDB holds the save folder');
    assert.equal(s.active, true);
    assert.equal(s.lang, 'en', 'a browser in English starts the game in English');

    // The manifest: linked, valid as Chromium reads it, and what an installed app needs.
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'Chromium finds no fault in the manifest');
    assert.equal(new URL(manifest.url).pathname, '/manifest.webmanifest');
    const m = JSON.parse(manifest.data);
    assert.equal(m.name, '七日动物园');
    assert.equal(m.short_name, '七日动物园');
    assert.equal(m.display, 'standalone');
    assert.equal(m.orientation, 'portrait');
    assert.equal(m.start_url, './');
    assert.equal(m.scope, './');
    const panel = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).backgroundColor);
    const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
    assert.equal(rgb(m.background_color), panel, 'the splash has the loading screen\'s colour');
    assert.equal(rgb(m.theme_color), panel);
    const icons = {};
    for (const icon of m.icons) {
      const bytes = fs.readFileSync(path.join(server.root, icon.src));
      if (icon.type === 'image/png') {
        const { w, h } = pngSize(bytes);
        assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} has the size it says`);
      }
      icons[`${icon.sizes} ${icon.purpose}`] = icon.src;
    }
    for (const need of ['192x192 any', '512x512 any', 'any any', '512x512 maskable']) {
      assert.ok(icons[need], `an icon of ${need} (${JSON.stringify(icons)})`);
    }

    // The canvas fills the page at two pixels per CSS pixel on this screen of three (the page's
    // cap, MAX_PIXEL_RATIO in web/index.html), the stage letterboxed in it.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 390 * 2, h: 844 * 2, cssW: 390, cssH: 844 });
    await shot(page, '01-opening.png');

    // 2. Twelve taps through the opening; sound starts with the first touch, and the music,
    // which came after the first frame, plays on the game screen.
    for (let i = 0; i < OPENING_TAPS; i++) {
      await tap(page, { x: 320, y: 480 });
      await page.waitForTimeout(250);
      if (i === 0) {
        s = await status(page);
        assert.equal(s.audio, 'running', 'the first touch starts the sound');
      }
    }
    s = await waitFor(page, 'the game screen', (st) => st.screen === 'game' && st.game);
    assert.equal(s.game.page, 1);
    assert.equal((await dump(page)).ft, true, 'the opening is marked seen');
    s = await waitFor(page, 'the music', (st) => st.musicPlaying);
    await settle(page);
    await shot(page, '02-entrance.png');
    // Each frame draws again only what changed: the walkers and read-outs have moved for
    // seconds, and the stage drawn whole now gives the same pixels as those frames left.
    await page.evaluate(() => window.zooResetWork());
    s = await frames(page, 30);
    assert.ok(s.redrawnShare > 0 && s.redrawnShare < 0.5, `frames draw a part of the stage (${s.redrawnShare})`);
    assert.ok(s.presented > 0 && s.presented <= s.drawn, `frames put on the canvas (${s.presented} of ${s.drawn})`);
    assert.equal(await page.evaluate(() => window.zooCheckRedraw()), 0, 'no stale pixels on the entrance page');

    // 3. A touch swipe to the first area, and a level bought there.
    await toFirstArea(page, cdp);
    await shot(page, '03-area1.png');
    const before = (await status(page)).game;
    await tap(page, LEVEL_UP);
    await frames(page, 10);
    await shot(page, '04-level-window.png');
    await tap(page, BUY);
    s = await waitFor(page, 'the level bought', (st) => st.game.levels[0] === before.levels[0] + 1);
    // The purchase writes the next price out at once (the coins move on every second anyway).
    const price = (await dump(page)).ani1coin;
    assert.ok(typeof price === 'number' && price > 0, `the next price is in the record (${price})`);
    await frames(page, 10);
    await shot(page, '05-level-bought.png');
    let level = s.game.levels[0];
    await tap(page, CLOSE);
    await frames(page, 10);
    // The window came and went over the page: nothing of it is left behind.
    assert.equal(await page.evaluate(() => window.zooCheckRedraw()), 0, 'no stale pixels after the level window');

    // 4. The keyboard and the mouse move between pages too.
    await page.keyboard.press('ArrowLeft');
    await waitFor(page, 'the entrance by the arrow key', (st) => st.game.page === 1);
    await settle(page);
    await mouseDrag(page, { x: 560, y: 500 }, { x: 180, y: 505 });
    await waitFor(page, 'the first area by a mouse drag', (st) => st.game.page === 2);
    await frames(page, 40);
    assert.equal(await page.evaluate(() => window.zooCheckRedraw()), 0, 'no stale pixels after the pages glided');

    // 5. The page goes to the background: the game saves, and the record reaches IndexedDB.
    await setHidden(page, true);
    s = await waitFor(page, 'the game deactivated', (st) => !st.active && st.hidden);
    await page.evaluate(() => window.zooPersistIdle());
    const saved = await dump(page);
    assert.equal(saved.ani1Lv, level, 'the level is saved on the way to the background');
    assert.ok(saved.tim4 > 0, 'the time of leaving is saved');
    assert.ok(Math.abs(saved.coin - s.game.coin) < 1e-6, `the coins are saved (${saved.coin} vs ${s.game.coin})`);
    const steppedWhileHidden = s.stepped;
    await page.waitForTimeout(1500);
    s = await status(page);
    assert.equal(s.stepped, steppedWhileHidden, 'nothing steps while the page is hidden');
    assert.equal(s.persist.failures, 0);
    assert.equal(s.persist.snapshotSeq, s.persist.seq, 'the record is copied to localStorage on the way too');

    // Back in front: the game is active again and welcomes the player back.
    await setHidden(page, false);
    s = await waitFor(page, 'the game active again', (st) => st.active && !st.hidden && st.stepped > steppedWhileHidden + 5);
    assert.ok(s.game.coin >= saved.coin, 'no coins lost while away');
    await frames(page, 5);
    await shot(page, '06-back.png');

    // 6. A second visit (a reload) starts from the app's cache, downloading nothing, and finds
    // the level, the price and the coins kept.
    await page.evaluate(() => window.zooPersistIdle());
    const beforeReload = await dump(page);
    server.take();
    await page.reload();
    s = await booted(page, 'game');
    const reloaded = await dump(page);
    assert.equal(reloaded.ani1Lv, level, 'the level survives a reload');
    assert.equal(reloaded.ani1coin, beforeReload.ani1coin, 'the price survives a reload');
    assert.ok(reloaded.coin >= saved.coin, `the coins survive a reload (${reloaded.coin} >= ${saved.coin})`);
    assert.equal(s.game.levels[0], level, 'the game shows the kept level');
    await waitFor(page, 'the sounds from the cache', (st) => st.late === 'ready' && st.page.worker === 'registered');
    await page.waitForTimeout(500);
    const second = server.take().filter((r) => fileOf(r) !== 'sw.js');  // the browser's check for a new build
    assert.deepEqual(second, [], 'a second visit downloads nothing');
    await settle(page);
    await shot(page, '07-reloaded.png');

    // 7. Progress is kept through a reload and a closed tab that come without the page being
    // hidden first. For the closed tab, IndexedDB is made to fail as a page that is gone
    // would: only the copy in localStorage can keep the level.
    await toFirstArea(page, cdp);
    level = await buyLevel(page);
    await page.reload();
    s = await booted(page, 'game');
    assert.equal(s.game.levels[0], level, 'a reload straight after buying keeps the level');
    assert.equal((await dump(page)).ani1Lv, level);
    await toFirstArea(page, cdp);
    await shot(page, '08-area1-reloaded.png');
    level = await buyLevel(page);
    const closing = [];
    page.removeAllListeners('console');
    page.removeAllListeners('pageerror');
    watch(page, closing, [/^zoo: the record could not be kept in the browser/]);
    await page.evaluate(() => {
      IDBDatabase.prototype.transaction = function () { throw new DOMException('the page is gone', 'InvalidStateError'); };
    });
    const closed = new Promise((resolve) => page.once('close', resolve));
    await page.close({ runBeforeUnload: true });
    await closed;
    assert.deepEqual(closing, []);
    page = await context.newPage();
    watch(page, problems);
    cdp = await context.newCDPSession(page);
    await page.goto(server.url);
    s = await booted(page, 'game');
    assert.equal(s.game.levels[0], level, 'a closed tab keeps the level');
    assert.equal(s.persist.loadedFrom, 'localstorage', 'the newer copy, in localStorage, was loaded');
    await page.evaluate(() => window.zooPersistIdle());

    // 8. With the network cut, a reload still plays, from the app's cache; the game is told
    // the network is not reachable.
    await context.setOffline(true);
    await page.reload();
    s = await booted(page, 'game');
    s = await waitFor(page, 'the connectivity report', (st) => st.reachable === 0);
    assert.equal(s.game.levels[0], level);
    await waitFor(page, 'the sounds from the cache', (st) => st.late === 'ready');
    await toFirstArea(page, cdp);
    await shot(page, '09-offline.png');
    await context.setOffline(false);

    // 9. A new build is deployed while the game runs: the new service worker takes over, but
    // the running game goes on with its own build; the next start is the new build, whole,
    // and the old build's files are then deleted.
    const oldBuild = s.page.build;
    fs.appendFileSync(path.join(server.root, 'sevenday-zoo.js'), '\n;window.zooSecondBuild = true;\n');
    execFileSync(process.execPath, [path.join(repo, 'tools/web/site.js'), '--out', server.root]);
    const newBuild = /"version":"([0-9a-f]+)"/.exec(fs.readFileSync(path.join(server.root, 'sw.js'), 'utf8'))[1];
    assert.notEqual(newBuild, oldBuild);
    const framesBefore = (await status(page)).frame;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until('the new build in control', async () => (await workerBuild(page)) === newBuild);
    s = await frames(page, 20);
    assert.ok(s.frame > framesBefore + 20, 'the running game goes on');
    assert.equal(s.page.build, oldBuild, 'with its own build');
    assert.equal(await page.evaluate(() => window.zooSecondBuild), undefined);
    assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), [`zoo-${newBuild}`, `zoo-${oldBuild}`].sort(),
      'the running build\'s files are kept while it runs');
    await page.reload();
    s = await booted(page, 'game');
    assert.equal(s.page.build, newBuild, 'the next start is the new build');
    assert.equal(await page.evaluate(() => window.zooSecondBuild), true, 'with the new build\'s game');
    assert.equal(s.game.levels[0], level, 'the record carries over');
    await waitFor(page, 'the new build settled', (st) => st.late === 'ready' && st.page.worker === 'registered');
    await until('the old build\'s files deleted', async () => {
      const keys = await page.evaluate(() => caches.keys());
      return keys.length === 1 && keys[0] === `zoo-${newBuild}`;
    });

    // 10. The back key (Esc) asks whether to leave; leaving saves, and the page says so.
    await settle(page);
    await page.keyboard.press('Escape');
    await waitFor(page, 'the leave confirmation', (st) => st.modal);
    await frames(page, 10);
    await shot(page, '10-leave-confirm.png');
    const beforeLeaving = await dump(page);
    await tap(page, LEAVE_OK);
    s = await waitFor(page, 'the game left', (st) => !st.running);
    assert.equal(s.screen, null, 'the game has ended');
    assert.equal(await page.isVisible('#left'), true, 'the page says the game has left');
    assert.equal(await page.textContent('#left button'), 'Back to the zoo', 'in the game\'s language');
    await page.evaluate(() => window.zooPersistIdle());
    const left = await dump(page);
    assert.equal(left.ani1Lv, level);
    assert.ok(left.tim4 >= beforeLeaving.tim4, 'the time of leaving is saved');
    await shot(page, '11-left.png');

    assert.deepEqual(problems, [], 'no page errors and no complaints from the game');
    budgets();
  } finally {
    await browser.close();
    server.stop();
  }
});
