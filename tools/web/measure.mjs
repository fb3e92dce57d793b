#!/usr/bin/env node
// Measures the web build in headless Chromium (as the browser test drives it: software GL,
// a 390 x 844 phone with a touch screen) and prints what docs/performance.md reports:
//   - at rest on the game's home page, for each device scale asked for: the page's main thread
//     (Performance.getMetrics: TaskDuration, ScriptDuration) and the CPU time of the renderer
//     and GPU processes (SystemInfo.getProcessInfo), each as a share of one core, with the
//     frames the game stepped, drew and put on the screen meanwhile;
//   - the first frame of a first visit (9 Mbit/s, 60 ms, CPU 4x slower), with the page's marks.
// Serves ZOO_WEB_OUT (default build-web/) itself with tools/web/serve.js. The test's npm
// package (tests/web: npm install) must be there.
// Usage: node tools/web/measure.mjs [--scales 1,2,3] [--rest-seconds 10] [--first-frames 3]
//        [--first-scale 3] [--repeat 1] [--query dpr=0]
// --profile: the first visits are profiled (CPU, the page's thread) up to the first frame and
// the functions that took the most time printed (a build with ZOO_WEB_PROFILING=ON names them).
// --query is added to the page's address (dpr=N: the canvas's pixel ratio capped at N, 0: none).
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from './serve_child.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const scales = option('--scales', '1,2,3').split(',').filter(Boolean).map(Number);
const restSeconds = Number(option('--rest-seconds', '10'));
const firstFrames = Number(option('--first-frames', '3'));
const firstScale = Number(option('--first-scale', '3'));
const repeat = Number(option('--repeat', '1'));
const query = option('--query', '');
const profile = args.includes('--profile');
const root = process.env.ZOO_WEB_OUT || path.join(repo, 'build-web');

const STAGE_W = 640, STAGE_H = 960;
const SLOW = { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 };

const serve = () => startServer(root);

const status = (page) => page.evaluate(() => window.zooStatus && window.zooStatus());
async function waitFor(page, what, ok, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await status(page).catch(() => null);
    if (last && ok(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}
async function tap(page, p) {
  const { w, h } = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  const scale = Math.min(w / STAGE_W, h / STAGE_H);
  await page.touchscreen.tap((w - STAGE_W * scale) / 2 + p.x * scale, (h - STAGE_H * scale) / 2 + p.y * scale);
}

async function launch() {
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags });
}

// CPU seconds of the renderer and GPU processes (all renderers summed: one page is open).
async function processCpu(browserCdp) {
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  const cpu = { renderer: 0, gpu: 0, browser: 0 };
  for (const p of processInfo) {
    if (p.type === 'renderer') cpu.renderer += p.cpuTime;
    else if (p.type === 'GPU') cpu.gpu += p.cpuTime;
    else if (p.type === 'browser') cpu.browser += p.cpuTime;
  }
  return cpu;
}
async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

async function atRest(browser, url, scale) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const browserCdp = await browser.newBrowserCDPSession();
  await page.goto(url);
  await waitFor(page, 'the opening', (s) => s.screen === 'opening' && !s.modal && s.frame > 75 && s.drawn > 0);
  for (let i = 0; i < 12; i++) {
    await tap(page, { x: 320, y: 480 });
    await page.waitForTimeout(250);
  }
  await waitFor(page, 'the game screen', (s) => s.screen === 'game' && s.game);
  await page.waitForTimeout(4000);  // the first pictures and texts loaded, the music started
  await cdp.send('Performance.enable');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height}`;
  });
  const s0 = await status(page), m0 = await metrics(cdp), p0 = await processCpu(browserCdp), t0 = Date.now();
  await page.evaluate(() => window.zooResetWork());
  await page.waitForTimeout(restSeconds * 1000);
  const s1 = await status(page), m1 = await metrics(cdp), p1 = await processCpu(browserCdp);
  const secs = (Date.now() - t0) / 1000;
  const pct = (v) => (100 * v / secs).toFixed(1);
  const row = {
    scale, canvas,
    mainTask: pct(m1.TaskDuration - m0.TaskDuration), mainScript: pct(m1.ScriptDuration - m0.ScriptDuration),
    renderer: pct(p1.renderer - p0.renderer), gpu: pct(p1.gpu - p0.gpu), browser: pct(p1.browser - p0.browser),
    stepped: ((s1.stepped - s0.stepped) / secs).toFixed(1), drawn: ((s1.drawn - s0.drawn) / secs).toFixed(1),
    redrawn: s1.redrawnShare === undefined ? "-" : s1.redrawnShare.toFixed(3),
    presented: s1.presented === undefined ? '-' : ((s1.presented - s0.presented) / secs).toFixed(1),
    workMs: s1.workMs.toFixed(2),
  };
  await page.screenshot({ path: `/tmp/zoo-measure-rest-${scale}.png` });
  await context.close();
  return row;
}

async function firstFrame(browser, url, scale) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, ...SLOW });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (profile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.goto(url);
  const s = await waitFor(page, 'the first frame', (st) => st.page && st.page.firstFrameMs, 60000);
  let top = null;
  if (profile) {
    const { profile: p } = await cdp.send('Profiler.stop');
    const self = new Map(), byId = new Map(p.nodes.map((n) => [n.id, n]));
    p.samples.forEach((id, i) => {
      const name = byId.get(id).callFrame.functionName || '(anonymous)';
      self.set(name, (self.get(name) || 0) + p.timeDeltas[i] / 1000);
    });
    top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 30).map(([n, ms]) => `${Math.round(ms)} ${n}`);
  }
  await context.close();
  return { firstFrameMs: Math.round(s.page.firstFrameMs), marks: s.page.marks, top };
}

const server = await serve();
if (query) server.url += `?${query}`;
const browser = await launch();
try {
  for (let r = 0; r < repeat; r++) {
    for (const scale of scales) {
      const row = await atRest(browser, server.url, scale);
      console.log(`rest ${JSON.stringify(row)}`);
    }
  }
  for (let i = 0; i < firstFrames; i++) {
    const f = await firstFrame(browser, server.url, firstScale);
    console.log(`first frame (scale ${firstScale}) ${f.firstFrameMs} ms ${JSON.stringify(f.marks)}`);
    if (f.top) console.log(`  most time (ms, self):\n    ${f.top.join('\n    ')}`);
  }
} finally {
  await browser.close();
  server.stop();
}
