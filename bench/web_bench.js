// The page's benchmarks, in Debian's chromium on the demo (scripts/web builds the site first):
//   node bench/web_bench.js [SITE...]
// Given several built sites (folders like build-web/site), it measures each in turn and
// shows them side by side. Each first frame is a first visit, a new browser loading the page.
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

// One line of figures: `what`, then one column for each site.
function row(what, values, note = '') {
  console.log(`  ${what.padEnd(26)}${values.map((v) => String(v).padStart(12)).join('')}  ${note}`);
}

function downloadSizes(sites) {
  const files = ['tarvik-clima.wasm', 'tarvik-clima.js', 'tarvik-clima.worker.js',
    'tarvik-clima.data', 'index.html'];
  const sizes = sites.map((dir) => files.map((f) => gzipped(path.join(dir, f))));
  files.forEach((f, i) => row(f, sizes.map((s) => `${(s[i] / 1024).toFixed(0)} KiB`), 'gzipped'));
  row('the page', sizes.map((s) => `${(s.reduce((n, b) => n + b, 0) / 1e6).toFixed(2)} MB`),
    'gzipped (budget 1 MB)');
  const desktop = path.join(site.ROOT, 'build/tarvik-clima');
  if (fs.existsSync(desktop))
    console.log(`  the desktop binary ${(gzipped(desktop) / 1e6).toFixed(2)} MB gzipped (with its debug information)`);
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

// A first visit: a browser of its own, started afresh, loads the page once; the time from
// the start of the navigation, as the page's own clock counts, to the first frame's end (seen
// at the next animation frame).
async function firstFrame(url, profile) {
  const browser = await site.launch();
  try {
    const { page } = await openPage(browser, profile);
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await site.untilFrame(page, 0, 120000);
    return Math.round(await page.evaluate(() => performance.now()));
  } finally {
    await browser.close();
  }
}

// The median of ROUNDS first visits of each of `urls` on `profile`, the sites in turns.
const ROUNDS = 5;
async function firstFrames(urls, profile) {
  const times = urls.map(() => []);
  for (let round = 0; round < ROUNDS; ++round)
    for (const [i, url] of urls.entries()) times[i].push(await firstFrame(url, profile));
  return times.map((t) => t.sort((a, b) => a - b)[Math.floor(ROUNDS / 2)]);
}

async function frameRates(browser, url) {
  const { page } = await openPage(browser, { cpu: SLOWDOWN });
  await page.goto(url);
  await site.untilFrame(page, 0, 120000);
  await page.evaluate(site.recordFrames);
  // The start screen's frames, while the feed and then the 39 pictures arrive.
  await site.untilFrame(page, 200, 120000);
  const start = await page.evaluate(() => window.tarvikTimes.splice(0));
  // The longest gap, the frame it followed, and how many gaps were over a frame of the pace.
  const gap = { ms: 0, after: 0, over: 0 };
  for (let i = 1; i < start.length; ++i) {
    const ms = start[i][0] - start[i - 1][0];
    if (ms > 1000 / 30 + 1) gap.over++;
    if (ms > gap.ms) Object.assign(gap, { ms, after: start[i - 1][1] });
  }
  // The menu, its notice closed, for 5 s.
  await page.waitForFunction(() => window.tarvikDialog, { timeout: 60000 });
  await site.tap(page, ...site.NOTICE_BUTTON);
  await page.waitForFunction(() => !window.tarvikDialog, { timeout: 10000 });
  await page.evaluate(() => window.tarvikTimes.splice(0));
  await new Promise((r) => setTimeout(r, 5000));
  const menu = (await page.evaluate(() => window.tarvikTimes.splice(0))).map(([t]) => t);
  const rate = (menu.length - 1) / ((menu[menu.length - 1] - menu[0]) / 1000);
  const memory = await page.evaluate(async () => {
    if (!performance.measureUserAgentSpecificMemory) return null;
    return (await performance.measureUserAgentSpecificMemory()).bytes;
  });
  await page.close();
  return { gap, rate, memory };
}

async function main() {
  const sites = process.argv.length > 2 ? process.argv.slice(2) : [site.SITE];
  if (sites.length > 1) sites.forEach((dir, i) => console.log(`site ${i + 1}: ${dir}`));
  console.log('download');
  downloadSizes(sites);
  const servers = [];
  for (const dir of sites) servers.push(await site.serve({ site: dir }));
  const browser = await site.launch();
  try {
    const urls = servers.map((server) => `${server.url}/?${DATE}`);
    // Each measure runs on every site before the next measure, so that a busy moment of the
    // machine falls on all of them alike.
    const fast = await firstFrames(urls, {});
    const phone = await firstFrames(urls, { network: PHONE, cpu: SLOWDOWN });
    const frames = [];
    for (const url of urls) frames.push(await frameRates(browser, url));
    console.log(`first frame, the median of ${ROUNDS} first visits`);
    row('loopback, no slowdown', fast.map((ms) => `${ms} ms`));
    row('phone profile', phone.map((ms) => `${ms} ms`), '(budget 2500 ms)');
    console.log(`at ${SLOWDOWN} x slowdown`);
    row('the menu', frames.map((f) => `${f.rate.toFixed(1)} /s`), 'frames a second (budget 30)');
    row('longest gap, start', frames.map((f) => `${f.gap.ms.toFixed(1)} ms`),
      'between two frames of 0 to 200, the pictures arriving from 180 (budget 33.3 ms)');
    row('  after frame', frames.map((f) => f.gap.after));
    row('  gaps over 33.3 ms', frames.map((f) => f.gap.over));
    console.log('memory');
    row('the page with the demo', frames.map((f) => (f.memory ? `${(f.memory / 2 ** 20).toFixed(0)} MiB` : 'n/a')));
  } finally {
    await browser.close();
    for (const server of servers) await server.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
