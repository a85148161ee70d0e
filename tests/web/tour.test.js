// The demo's tour taken in the page by taps shows what the desktop's headless tour shows, pixel
// by pixel (build/png_compare at the renderer tests' tolerance), on the same server. The
// pictures of a scroll by a held arrow or drag bar ("_scrolled") are left out: how far a
// hold scrolls counts its frames, and a busy machine puts a finger's touch a frame late.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const site = require('./site.js');
const { takeTour, tourShots } = require('./tour.js');

const { BUILD, TOLERANCE } = site;

// The desktop app's headless tour against `server`, its screenshots in `out`.
function desktopTour(server, out, storage) {
  const shots = tourShots();
  const last = Math.max(...shots.map((s) => s.frame));
  const args = ['--headless', '--fast', '--server', server, '--storage', storage,
    '--date', '2026-03-05', '--input', path.join(site.ROOT, 'demo/tour.input'),
    '--frames', String(last + 1)];
  for (const s of shots) args.push('--screenshot', `${s.frame}:${path.join(out, `${s.name}.png`)}`);
  execFileSync(path.join(BUILD, 'tarvik-clima'), args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

test('the tour by taps shows the desktop tour\'s pictures', async () => {
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvik-tour-'));
  const server = await site.serve();
  const browser = await site.launch();
  try {
    fs.mkdirSync(path.join(temp, 'desktop'));
    desktopTour(server.url, path.join(temp, 'desktop'), path.join(temp, 'storage'));
    const page = await site.phone(browser);
    await page.goto(`${server.url}/?date=2026-03-05`);
    await takeTour(page, path.join(temp, 'page'));
    const differing = [];
    for (const { name } of tourShots().filter((s) => !s.name.endsWith('_scrolled'))) {
      const pair = [path.join(temp, 'desktop', `${name}.png`), path.join(temp, 'page', `${name}.png`)];
      const r = spawnSync(path.join(BUILD, 'png_compare'), [String(TOLERANCE), ...pair],
        { encoding: 'utf8' });
      if (r.status !== 0) differing.push(`${name}: ${r.stdout.trim()}`);
    }
    assert.deepEqual(differing, []);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(temp, { recursive: true, force: true });
  }
});
