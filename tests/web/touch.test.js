// A finger on the page's long screen: a slow drag moves the content with it one to one, and
// a flick carries it on after the finger leaves (the taps are the other tests').
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const site = require('./site.js');

const LONG_SCREEN = 'notisias_semanales2';

let browser;
let server;
before(async () => {
  browser = await site.launch();
  server = await site.serve();
});
after(async () => {
  await server.stop();
  await browser.close();
});

const viewTop = (page) => page.evaluate(() => window.tarvikViewTop);

// Resolves once the app has run a frame after this one, so that each touch comes in a frame
// of its own as a finger's would.
async function nextFrame(page) {
  const now = await page.evaluate(() => window.tarvikFrame);
  await page.waitForFunction((n) => window.tarvikFrame > n, { polling: 'raf' }, now);
}

async function onLongScreen(body) {
  const page = await site.phone(browser);
  try {
    await page.goto(`${server.url}/?date=2026-03-05&start=${LONG_SCREEN}`);
    await site.untilScreen(page, LONG_SCREEN);
    const frame = await page.evaluate(() => window.tarvikFrame);
    await site.untilFrame(page, frame + 10);
    assert.equal(await viewTop(page), 0);
    await body(page);
  } finally {
    await page.close();
  }
}

// A finger down at (x, fromY), moved up by `step` a frame until `toY`.
async function dragUp(page, x, fromY, toY, step) {
  await page.touchscreen.touchStart(x, fromY);
  await nextFrame(page);
  for (let y = fromY - step; y >= toY; y -= step) {
    await page.touchscreen.touchMove(x, y);
    await nextFrame(page);
  }
}

test('a slow drag upward moves the content by the drag and no further', async () => {
  await onLongScreen(async (page) => {
    await dragUp(page, 240, 600, 300, 10);
    for (let i = 0; i < 10; i++) await nextFrame(page);  // held still before the release
    await page.touchscreen.touchEnd();
    for (let i = 0; i < 20; i++) await nextFrame(page);
    const top = await viewTop(page);
    assert.ok(Math.abs(top - 300) <= 10, `the view top is ${top} after a drag of 300`);
  });
});

test('a flick upward flings the content on after the finger leaves', async () => {
  await onLongScreen(async (page) => {
    await dragUp(page, 240, 600, 400, 50);
    await page.touchscreen.touchEnd();
    const released = await viewTop(page);
    await new Promise((r) => setTimeout(r, 500));
    const later = await viewTop(page);
    assert.ok(released >= 150, `the flick moved the view top only to ${released}`);
    assert.ok(later > released + 50, `the view top went from ${released} only to ${later}`);
  });
});
