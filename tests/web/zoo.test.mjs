// The web build in headless Chromium, on a phone-sized touch screen: the opening, a swipe to
// an area, a level bought there, the page hidden and shown again, and a reload that finds the
// level and the coins kept in the browser. Screenshots go to tests/web/screenshots/.
//
// ZOO_WEB_URL names the page (tools/web/test.sh serves build-web and sets it); without it the
// test serves ZOO_WEB_OUT (default build-web/) itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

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

async function serveBuild() {
  if (process.env.ZOO_WEB_URL) return { url: process.env.ZOO_WEB_URL, stop() {} };
  const root = process.env.ZOO_WEB_OUT || path.join(repo, 'build-web');
  const server = spawn(process.execPath, [path.join(repo, 'tools/web/serve.js'), '--root', root, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { url, stop() { server.kill('SIGTERM'); } };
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

test('the game plays, saves and comes back in a phone browser', { timeout: 240000 }, async () => {
  fs.rmSync(shots, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  const server = await serveBuild();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  const problems = [];
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'en-GB',
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error' || /^zoo:|^sevenday-zoo:/.test(text)) problems.push(`console ${m.type()}: ${text}`);
    });
    const cdp = await context.newCDPSession(page);

    // 1. The page loads, the record comes from IndexedDB (empty), the opening shows.
    await page.goto(server.url);
    let s = await booted(page, 'opening');
    assert.equal(s.persist.available, true, 'IndexedDB holds the save folder');
    assert.equal(s.active, true);
    assert.equal(s.lang, 'en', 'a browser in English starts the game in English');
    // The canvas has the screen's own pixels (devicePixelRatio 3), the stage letterboxed in it.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 390 * 3, h: 844 * 3, cssW: 390, cssH: 844 });
    await shot(page, '01-opening.png');

    // 2. Twelve taps through the opening; sound starts with the first touch.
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
    await settle(page);
    await shot(page, '02-entrance.png');

    // 3. A touch swipe to the first area.
    await touchSwipe(page, cdp, { x: 560, y: 500 }, { x: 180, y: 505 });
    s = await waitFor(page, 'the first area page', (st) => st.game && st.game.page === 2);
    await frames(page, 40);  // the pages glide into place
    await shot(page, '03-area1.png');

    // 4. Buy a level there: 升级, then 购买 in its window.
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
    const level = s.game.levels[0];
    await tap(page, CLOSE);
    await frames(page, 10);

    // 5. The keyboard and the mouse move between pages too.
    await page.keyboard.press('ArrowLeft');
    await waitFor(page, 'the entrance by the arrow key', (st) => st.game.page === 1);
    await settle(page);
    await mouseDrag(page, { x: 560, y: 500 }, { x: 180, y: 505 });
    await waitFor(page, 'the first area by a mouse drag', (st) => st.game.page === 2);
    await frames(page, 40);

    // 6. The page goes to the background: the game saves, and the record reaches IndexedDB.
    await setHidden(page, true);
    s = await waitFor(page, 'the game deactivated', (st) => !st.active && st.hidden);
    await page.evaluate(() => window.zooPersistIdle());
    const saved = await dump(page);
    assert.equal(saved.ani1Lv, level, 'the level is saved on the way to the background');
    assert.ok(saved.tim4 > 0, 'the time of leaving is saved');
    assert.ok(Math.abs(saved.coin - s.game.coin) < 1e-6, `the coins are saved (${saved.coin} vs ${s.game.coin})`);
    assert.ok(typeof saved.ani1coin === 'number' && saved.ani1coin > 0, 'the next price is saved');
    const steppedWhileHidden = s.stepped;
    await page.waitForTimeout(1500);
    s = await status(page);
    assert.equal(s.stepped, steppedWhileHidden, 'nothing steps while the page is hidden');
    assert.equal(s.persist.failures, 0);

    // 7. Back in front: the game is active again and welcomes the player back.
    await setHidden(page, false);
    s = await waitFor(page, 'the game active again', (st) => st.active && !st.hidden && st.stepped > steppedWhileHidden + 5);
    assert.ok(s.game.coin >= saved.coin, 'no coins lost while away');
    await frames(page, 5);
    await shot(page, '06-back.png');

    // 8. A reload finds the level and the coins kept in the browser.
    await page.evaluate(() => window.zooPersistIdle());
    const beforeReload = await dump(page);
    await page.reload();
    s = await booted(page, 'game');
    const reloaded = await dump(page);
    assert.equal(reloaded.ani1Lv, level, 'the level survives a reload');
    assert.equal(reloaded.ani1coin, beforeReload.ani1coin, 'the price survives a reload');
    assert.ok(reloaded.coin >= saved.coin, `the coins survive a reload (${reloaded.coin} >= ${saved.coin})`);
    assert.equal(s.game.levels[0], level, 'the game shows the kept level');
    assert.ok(s.game.coin >= saved.coin, 'the game shows the kept coins');
    await settle(page);
    await shot(page, '07-reloaded.png');
    await touchSwipe(page, cdp, { x: 560, y: 500 }, { x: 180, y: 505 });
    await waitFor(page, 'the first area after the reload', (st) => st.game.page === 2);
    await frames(page, 40);
    await shot(page, '08-area1-reloaded.png');

    // 9. The back key (Esc) asks whether to leave; leaving saves, and the page says so.
    await page.keyboard.press('Escape');
    await waitFor(page, 'the leave confirmation', (st) => st.modal);
    await frames(page, 10);
    await shot(page, '09-leave-confirm.png');
    const beforeLeaving = await dump(page);
    await tap(page, LEAVE_OK);
    s = await waitFor(page, 'the game left', (st) => !st.running);
    assert.equal(s.screen, null, 'the game has ended');
    assert.equal(await page.isVisible('#left'), true, 'the page says the game left');
    assert.equal(await page.textContent('#left button'), 'Back to the zoo', 'in the game\'s language');
    await page.evaluate(() => window.zooPersistIdle());
    const left = await dump(page);
    assert.equal(left.ani1Lv, level);
    assert.ok(left.tim4 >= beforeLeaving.tim4, 'the time of leaving is saved');
    await shot(page, '10-left.png');

    assert.deepEqual(problems, [], 'no page errors and no complaints from the game');
  } finally {
    await browser.close();
    server.stop();
  }
});
