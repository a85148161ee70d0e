// A DevTools trace of the page's start at 4 x CPU slowdown, from the first frame to frame 200
// (the 39 demo pictures arrive meanwhile), and what ran on the page's thread in its longest
// tasks:
//   node bench/web_trace.js [TRACE.json]
'use strict';
const fs = require('node:fs');
const site = require('../tests/web/site.js');

const SLOWDOWN = 4;
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute',
  'v8', 'toplevel', 'blink', 'gpu', 'cc', 'disabled-by-default-devtools.timeline.frame',
  'disabled-by-default-v8.cpu_profiler', 'loading', 'netlog'];

// The page's main thread: the renderer's CrRendererMain that ran the animation frames.
function mainThread(events) {
  const counts = new Map();
  for (const e of events)
    if (e.name === 'FireAnimationFrame') {
      const key = `${e.pid}:${e.tid}`;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  return [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
}

// The events nested in [start, end) on the thread, summed by name (self times not split).
function inside(events, start, end) {
  const byName = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || e.ts < start || e.ts + e.dur > end) continue;
    const name = e.name + (e.args && e.args.data && e.args.data.functionName
      ? ` ${e.args.data.functionName}` : '') + (e.args && e.args.data && e.args.data.url
      ? ` ${String(e.args.data.url).slice(-40)}` : '');
    const n = byName.get(name) || { count: 0, dur: 0 };
    n.count++;
    n.dur += e.dur;
    byName.set(name, n);
  }
  return [...byName.entries()].sort((a, b) => b[1].dur - a[1].dur).slice(0, 14);
}

async function main() {
  const out = process.argv[2];
  const server = await site.serve();
  const browser = await site.launch();
  try {
    const page = await site.phone(browser);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
    await page.tracing.start({ categories: CATEGORIES });
    await page.goto(`${server.url}/?date=2026-03-05`);
    await site.untilFrame(page, 0, 120000);
    await page.evaluate(site.recordFrames);
    await site.untilFrame(page, 200, 120000);
    const times = await page.evaluate(() => window.tarvikTimes);
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
    if (out) fs.writeFileSync(out, JSON.stringify(trace));
    let gaps = [];
    for (let i = 1; i < times.length; ++i)
      gaps.push([times[i][0] - times[i - 1][0], times[i - 1][1], times[i][1]]);
    gaps.sort((a, b) => b[0] - a[0]);
    console.log('longest gaps (ms, from frame, to frame):',
      gaps.slice(0, 8).map(([g, a, b]) => `${g.toFixed(1)} ${a}->${b}`).join(', '));
    const events = trace.traceEvents;
    const key = mainThread(events);
    const thread = events.filter((e) => `${e.pid}:${e.tid}` === key);
    const tasks = thread.filter((e) => e.ph === 'X' && (e.name === 'RunTask' ||
      e.name === 'ThreadControllerImpl::RunTask') && e.dur > 15000);
    tasks.sort((a, b) => b.dur - a.dur);
    const t0 = Math.min(...thread.filter((e) => e.ts > 0).map((e) => e.ts));
    for (const t of tasks.slice(0, 10)) {
      console.log(`task at ${((t.ts - t0) / 1000).toFixed(0)} ms: ${(t.dur / 1000).toFixed(1)} ms`);
      for (const [name, n] of inside(thread, t.ts, t.ts + t.dur))
        console.log(`    ${(n.dur / 1000).toFixed(1).padStart(7)} ms ${String(n.count).padStart(4)} x ${name}`);
    }
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
