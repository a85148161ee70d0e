// The demo's tour (demo/tour.input and demo/tour.shots) taken in the page by taps, as a
// finger on a phone: "down", "move" while down and "up" are touches, a move without a touch
// does nothing (a finger hovers nowhere), "back" is the browser's Back, but not on the menu,
// where the app ignores it and the browser's leaves the page. Each event goes in
// when the page has run the frame before it, so that the page's frames follow the desktop's
// tour as closely as a browser's timing allows.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const site = require('./site.js');

const DEMO = path.join(site.ROOT, 'demo');

function readLines(file) {
  return fs.readFileSync(file, 'utf8').split('\n').map((l) => l.trim())
    .filter((l) => l && !l.startsWith(';'));
}

// [{ frame, kind, x, y }] in frame order.
function tourEvents(file = path.join(DEMO, 'tour.input')) {
  return readLines(file).map((l) => {
    const [frame, kind, x, y] = l.split(/\s+/);
    return { frame: Number(frame), kind, x: Number(x), y: Number(y) };
  });
}

// [{ frame, name }] in frame order.
function tourShots(file = path.join(DEMO, 'tour.shots')) {
  return readLines(file).map((l) => {
    const [frame, name] = l.split(/\s+/);
    return { frame: Number(frame), name };
  });
}

async function send(page, event, touching) {
  const ts = page.touchscreen;
  if (event.kind === 'down') await ts.touchStart(event.x, event.y);
  else if (event.kind === 'up') await ts.touchEnd();
  else if (event.kind === 'move' && touching) await ts.touchMove(event.x, event.y);
  else if (event.kind === 'back')
    await page.evaluate(() => window.tarvikScreen !== 'Menu' && history.back());
}

// Takes the tour in `page` (already showing the page); writes OUT/NAME.png for each shot.
async function takeTour(page, out) {
  fs.mkdirSync(out, { recursive: true });
  const canvas = await page.$('canvas');
  const steps = [
    ...tourEvents().map((e) => ({ frame: e.frame, event: e })),
    ...tourShots().map((s) => ({ frame: s.frame, shot: s.name })),
  ].sort((a, b) => a.frame - b.frame || (a.shot ? 1 : -1));
  let touching = false;
  const written = [];
  for (const step of steps) {
    // The notice holds the frames until it is closed; the desktop's headless tour shows it
    // in its frame and goes on.
    while (await site.untilFrame(page, step.frame - 1), await page.evaluate(() => window.tarvikDialog)) {
      await site.tap(page, ...site.NOTICE_BUTTON);
      await page.waitForFunction(() => !window.tarvikDialog, { timeout: 5000 });
    }
    if (step.event) {
      await send(page, step.event, touching);
      if (step.event.kind === 'down') touching = true;
      if (step.event.kind === 'up') touching = false;
    } else {
      const file = path.join(out, `${step.shot}.png`);
      await canvas.screenshot({ path: file });
      written.push(file);
    }
  }
  return written;
}

module.exports = { tourEvents, tourShots, takeTour };
