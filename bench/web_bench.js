// The page's benchmarks, in Debian's chromium on the demo (scripts/web builds the site first):
//   node bench/web_bench.js
// - what a phone downloads: the code and data files gzipped (budget 1 MB), beside the
//   desktop binary gzipped;
// - the first frame on a phone's profile: 1 MB/s, 165 ms round trip, the CPU 4 times slower
//   (budget 2.5 s), beside an unthrottled load;
// - the menu's frame rate at 4 x slowdown (budget 30 a second) and the longest gap between
//   two frames while the demo's pictures arrive (budget 33.3 ms, a gap of one display frame
//   at 60 Hz being the pace's own);
// - the page's memory with the demo shown (the browser's own measure, the page being
//   cross-origin isolated).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const site = require('../tests/web/site.js');

const DATE = 'date=2026-03-05';
const PHONE = { latency: 165, downloadThroughput: 1e6, uploadThroughput: 1e6 / 2 };
const SLOWDOWN = 4;

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function downloadSizes() {
  const files = ['tarvik-clima.wasm', 'tarvik-clima.js', 'tarvik-clima.worker.js',
    'tarvik-clima.data', 'index.html'];
  const rows = files.map((f) => [f, gzipped(path.join(site.SITE, f))]);
  const total = rows.reduce((n, [, b]) => n + b, 0);
  for (const [f, b] of rows) console.log(`  ${f.padEnd(24)} ${(b / 1024).toFixed(0).padStart(6)} KiB gzipped`);
  console.log(`  ${'the page'.padEnd(24)} ${(total / 1e6).toFixed(2).padStart(6)} MB gzipped (budget 1 MB)`);
  const desktop = path.join(site.ROOT, 'build/tarvik-clima');
  if (fs.existsSync(desktop))
    console.log(`  ${'the desktop binary'.padEnd(24)} ${(gzipped(desktop) / 1e6).toFixed(2).padStart(6)} MB gzipped (with its debug information)`);
}

// A fresh page, throttled as `profile` says; resolves to { page, cdp }.
async function openPage(browser, { network, cpu } = {}) {
  const page = await site.phone(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
  if (cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return { page, cdp };
}

async function firstFrame(browser, url, profile) {
  const { page } = await openPage(browser, profile);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await site.untilFrame(page, 0, 120000);
  // From the start of the navigation, as the page's own clock counts, to the first frame's end
  // (seen at the next animation frame).
  const ms = await page.evaluate(() => performance.now());
  await page.close();
  return Math.round(ms);
}

// Records the time of every frame the page runs (window.tarvikFrame changes), seen from the
// browser's own animation frames.
function recordFrames() {
  window.tarvikTimes = [];
  let last = window.tarvikFrame;
  const look = (now) => {
    if (window.tarvikFrame !== last) {
      last = window.tarvikFrame;
      window.tarvikTimes.push(now);
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function frameRates(browser, url) {
  const { page } = await openPage(browser, { cpu: SLOWDOWN });
  await page.goto(url);
  await site.untilFrame(page, 0, 120000);
  await page.evaluate(recordFrames);
  // The start screen's frames, while the feed and then the 39 pictures arrive.
  await site.untilFrame(page, 200, 120000);
  const start = await page.evaluate(() => window.tarvikTimes.splice(0));
  let longest = 0;
  for (let i = 1; i < start.length; ++i) longest = Math.max(longest, start[i] - start[i - 1]);
  // The menu, its notice closed, for 5 s.
  await page.waitForFunction(() => window.tarvikDialog, { timeout: 60000 });
  await site.tap(page, ...site.NOTICE_BUTTON);
  await page.waitForFunction(() => !window.tarvikDialog, { timeout: 10000 });
  await page.evaluate(() => window.tarvikTimes.splice(0));
  await new Promise((r) => setTimeout(r, 5000));
  const menu = await page.evaluate(() => window.tarvikTimes.splice(0));
  const rate = (menu.length - 1) / ((menu[menu.length - 1] - menu[0]) / 1000);
  const memory = await page.evaluate(async () => {
    if (!performance.measureUserAgentSpecificMemory) return null;
    return (await performance.measureUserAgentSpecificMemory()).bytes;
  });
  await page.close();
  return { longest, rate, memory };
}

async function main() {
  console.log('download');
  downloadSizes();
  const server = await site.serve();
  const browser = await site.launch();
  try {
    const url = `${server.url}/?${DATE}`;
    const fast = await firstFrame(browser, url, {});
    const phone = await firstFrame(browser, url, { network: PHONE, cpu: SLOWDOWN });
    console.log('first frame');
    console.log(`  loopback, no slowdown     ${fast} ms`);
    console.log(`  phone profile             ${phone} ms (budget 2500 ms)`);
    const { longest, rate, memory } = await frameRates(browser, url);
    console.log(`at ${SLOWDOWN} x slowdown`);
    console.log(`  the menu                  ${rate.toFixed(1)} frames a second (budget 30)`);
    console.log(`  longest gap, start        ${longest.toFixed(1)} ms between two frames while the pictures arrive`);
    console.log('memory');
    console.log(`  the page with the demo    ${memory ? (memory / 2 ** 20).toFixed(0) + ' MiB' : 'not measured by this browser'}`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
