// What scripts/run --web does with the page: serves it and the demo on loopback until it is
// stopped, or takes the demo's tour in headless chromium.
//   node tests/web/run.js serve
//   node tests/web/run.js tour OUT
'use strict';
const site = require('./site.js');
const { takeTour } = require('./tour.js');

const DATE = 'date=2026-03-05';

async function serve() {
  const server = await site.serve();
  console.log(`== the page and the demo on ${server.url}/?${DATE} (Ctrl+C ends)`);
  const stop = async () => { await server.stop(); process.exit(0); };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

async function tour(out) {
  const server = await site.serve();
  const browser = await site.launch();
  try {
    const page = await site.phone(browser);
    await page.goto(`${server.url}/?${DATE}`);
    const shots = await takeTour(page, out);
    console.log(`== ${shots.length} screenshots of the page's tour in ${out}`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

const [mode, out] = process.argv.slice(2);
if (mode === 'serve') serve();
else if (mode === 'tour' && out) tour(out).catch((e) => { console.error(e); process.exit(1); });
else {
  console.error('usage: node tests/web/run.js serve | tour OUT');
  process.exit(2);
}
