// The page in Debian's chromium as a 480 x 800 touch phone, served by nginx with the
// configuration of web/nginx.conf: the demo's start, the notice, Back, a link, the local copy,
// Salir, the fallback glyph of a character outside the fonts, the refusals (a feed too
// large, a picture another origin does not share) and the pictures' share of the memory for
// bodies.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const site = require('./site.js');

const DAY = '2026-03-05';
const DATE = `date=${DAY}`;
// The menu comes at frame 180; its notice opens 60 frames later.
const MENU_FRAME = 185;
const NOTICE_FRAME = 240;
const SALIR = [395, 660];
const FIRST_SOCIAL_LINK = [47, 787];
// The notice's line of text, inside its box and above its button.
const NOTICE_TEXT = { x: 60, y: 344, width: 360, height: 44 };

let browser;
before(async () => { browser = await site.launch(); });
after(async () => { await browser.close(); });

// The page opened at `query` on a server of its own; the test's body gets both.
async function withPage(query, body, serveOptions = {}) {
  const server = await site.serve(serveOptions);
  const page = await site.phone(browser);
  try {
    await page.goto(`${server.url}/?${query}`);
    await body(page, server);
  } finally {
    await page.close();
    await server.stop();
  }
}

// Resolves once the frame number has stayed the same for `ms`: the dialog holds the app.
async function framesHeld(page, ms = 500) {
  const first = await page.evaluate(() => window.tarvikFrame);
  await new Promise((r) => setTimeout(r, ms));
  return first === (await page.evaluate(() => window.tarvikFrame));
}

function lineSaying(page, words) {
  return page.lines.find((l) => words.every((w) => l.includes(w)));
}

async function untilLine(page, words, timeout = 20000) {
  const until = Date.now() + timeout;
  while (!lineSaying(page, words)) {
    if (Date.now() > until) assert.fail(`no line with ${words.join(', ')}:\n${page.lines.join('\n')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return lineSaying(page, words);
}

test('the notice holds the frames until a tap on its button closes it', async () => {
  await withPage(DATE, async (page) => {
    await page.waitForFunction(() => window.tarvikDialog, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.tarvikFrame), NOTICE_FRAME);
    assert.equal(await page.evaluate(() => window.tarvikScreen), 'Menu');
    assert.ok(await framesHeld(page), 'the frames went on under the notice');
    await site.tap(page, ...site.NOTICE_BUTTON);
    await site.untilFrame(page, NOTICE_FRAME + 10);
  });
});

test("the browser's Back is the app's Back, and on the menu it leaves the page", async () => {
  const server = await site.serve();
  const page = await site.phone(browser);
  try {
    await page.goto('about:blank');
    await page.goto(`${server.url}/?${DATE}&start=satelite`);
    await site.untilScreen(page, 'satelite');
    await page.goBack();
    await site.untilScreen(page, 'Menu');
    assert.ok(page.url().startsWith(server.url), 'Back left the page from a section');
    await page.goBack();
    assert.equal(page.url(), 'about:blank');
  } finally {
    await page.close();
    await server.stop();
  }
});

test('a tap on a link opens it in a new tab', async () => {
  await withPage(DATE, async (page) => {
    await site.untilFrame(page, MENU_FRAME);
    const opened = browser.waitForTarget((t) => t.url().startsWith('https://example.org/'),
      { timeout: 10000 });
    // The tap's end returns once the new tab stands, which the browser holds for the test's
    // driver to see first: the tap is not waited for.
    const tapping = site.tap(page, ...FIRST_SOCIAL_LINK).catch(() => {});
    const target = await opened;
    assert.match(target.url(), /^https:\/\/example\.org\/tarvikclima/);
    await (await target.page())?.close();
    await tapping;
  });
});

test('the local copy of the feed is kept across a reload', async () => {
  await withPage(DATE, async (page, server) => {
    await site.untilFrame(page, MENU_FRAME);
    // Offline the app sends nothing and writes nothing: what is stored is the first run's.
    await page.goto(`${server.url}/?${DATE}&offline`);
    await site.untilFrame(page, 0);
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/storage');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
          .get('/storage/tarvikclimaapp3.ini');
        get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
        get.onerror = () => reject(get.error);
      };
    }));
    const feed = fs.readFileSync(`${server.publisher}/tarvikclima/tarvikclimaapp3.ini`);
    assert.ok(stored, 'no local copy after the reload');
    assert.ok(Buffer.from(stored).equals(feed), 'the local copy is not the feed');
  });
});

test('Salir shows the start art until a tap starts the app again', async () => {
  await withPage(DATE, async (page) => {
    await site.untilFrame(page, MENU_FRAME);
    await site.tap(page, ...SALIR);
    assert.ok(await framesHeld(page), 'the app went on after Salir');
    const ended = await page.evaluate(() => window.tarvikFrame);
    await site.tap(page, 240, 400);
    await page.waitForFunction((n) => (window.tarvikFrame || 0) < n, { timeout: 20000 }, ended);
    await site.untilFrame(page, 5);
  });
});

// The RGBA pixels of `rect` of a PNG picture, as the browser decodes them.
async function pixelsOf(png, rect) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data, r) => {
      const picture = new Image();
      picture.src = `data:image/png;base64,${data}`;
      await picture.decode();
      const context = new OffscreenCanvas(r.width, r.height).getContext('2d');
      context.drawImage(picture, -r.x, -r.y);
      return Array.from(context.getImageData(0, 0, r.width, r.height).data);
    }, Buffer.from(png).toString('base64'), rect);
  } finally {
    await page.close();
  }
}

// How many pixels of `a` differ from those of `b` by more than the renderer tests' tolerance
// in a colour channel.
function pixelsApart(a, b) {
  let apart = 0;
  for (let i = 0; i < a.length; i += 4)
    if ([0, 1, 2].some((c) => Math.abs(a[i + c] - b[i + c]) > site.TOLERANCE)) ++apart;
  return apart;
}

// The desktop app's headless picture of frame `n` against `server`, as PNG bytes.
function desktopPicture(server, n) {
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvik-desktop-'));
  try {
    const file = path.join(temp, 'frame.png');
    execFileSync(path.join(site.BUILD, 'tarvik-clima'), ['--headless', '--fast', '--server', server,
      '--storage', path.join(temp, 'storage'), '--date', DAY, '--frames', String(n + 1),
      '--screenshot', `${n}:${file}`], { stdio: ['ignore', 'ignore', 'pipe'] });
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(temp, { recursive: true, force: true });
  }
}

test('a character outside the fonts draws their fallback glyph, as the desktop does', async () => {
  // Characters of none of the app's faces, cut or whole; the feed is read as bytes, UTF-8 here.
  const notice = Buffer.from('台風警報', 'utf8').toString('latin1');
  const edit = (feed) => feed.replace(/^novedad=.*$/m, `novedad=${notice}`);
  await withPage(DATE, async (page, server) => {
    await page.waitForFunction(() => window.tarvikDialog, { timeout: 60000 });
    const shown = await pixelsOf(await (await page.$('canvas')).screenshot(), NOTICE_TEXT);
    const desktop = await pixelsOf(desktopPicture(server.url, NOTICE_FRAME), NOTICE_TEXT);
    // Ink on the box's fill (its first pixel): the desktop's faces draw the fallback glyph.
    const fill = desktop.map((_, i) => desktop[i % 4]);
    assert.ok(pixelsApart(desktop, fill) > 100, 'the desktop drew nothing for the notice');
    assert.equal(pixelsApart(shown, desktop), 0, 'the page drew another notice than the desktop');
  }, { edit });
});

test('a feed over 4 MiB is refused with a line that says so', async () => {
  const grow = (feed) => feed + `\n;${'x'.repeat(1023)}`.repeat(4200);
  await withPage(DATE, async (page) => {
    await untilLine(page, ['tarvik-clima: feed ', 'more than 4 MiB of body']);
  }, { edit: grow });
});

test('a picture of another origin that shares none is refused with the reason', async () => {
  const elsewhere = (feed) => feed.replace('{{BASE}}/tarvikclima/img/ban1.png',
    '{{OTHER}}/tarvikclima/img/ban1.png');
  await withPage(DATE, async (page, server) => {
    const line = await untilLine(page, ['tarvik-clima: picture ', '/img/ban1.png not shown']);
    assert.ok(line.includes(`the server at ${server.other} sends no Access-Control-Allow-Origin`),
      line);
    await site.untilFrame(page, MENU_FRAME);
    assert.ok(!lineSaying(page, ['img/ban2.png not shown']), 'a picture of the page\'s own origin failed');
  }, { edit: elsewhere });
});

// A picture host of another origin that shares its pictures with every page, each of
// `sizes` (name to bytes of nothing) sent with its length. `stalled` sends its first MiB and
// then nothing more; the others answer only once it has begun, and `lagMs` later, so that
// the page has taken its share by then. Resolves to { url, stop }.
async function picturesHost(sizes, stalled, lagMs = 300) {
  let begun;
  const stalledBegun = new Promise((resolve) => { begun = resolve; });
  const server = http.createServer(async (req, res) => {
    const name = req.url.slice(1);
    if (!(name in sizes)) return res.writeHead(404).end();
    const body = Buffer.alloc(sizes[name]);
    const headers = { 'Content-Length': body.length, 'Access-Control-Allow-Origin': '*' };
    if (name === stalled) {
      res.writeHead(200, headers).write(body.subarray(0, 1 << 20));
      begun();
      return;
    }
    await stalledBegun;
    setTimeout(() => res.writeHead(200, headers).end(body), lagMs);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    stop: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
  };
}

test('picture bodies wait for their share of the memory, and one larger than all of it is refused', async () => {
  const MiB = 1 << 20;
  const host = await picturesHost({ 'held.bin': 20 * MiB, 'next.bin': 20 * MiB,
    'huge.bin': 25 * MiB }, 'held.bin');
  const links = (feed) => feed
    .replace('{{BASE}}/tarvikclima/img/ban1.png', `${host.url}/held.bin`)
    .replace('{{BASE}}/tarvikclima/img/ban2.png', `${host.url}/next.bin`)
    .replace('{{BASE}}/tarvikclima/img/c1.png', `${host.url}/huge.bin`);
  try {
    await withPage(DATE, async (page) => {
      const huge = await untilLine(page, ['tarvik-clima: picture ', '/huge.bin not shown']);
      assert.ok(huge.includes('more than 24 MiB of body'), huge);
      // Two bodies of 20 MiB do not fit in the 24 MiB together: the second waits, unread,
      // until the first gives its share back as its stall ends it; then it is read and
      // found to be no picture.
      const next = await untilLine(page, ['/next.bin not shown']);
      const held = lineSaying(page, ['/held.bin not shown']);
      assert.ok(held && held.includes('bytes a second'), `${held}\n${next}`);
      assert.ok(page.lines.indexOf(held) < page.lines.indexOf(next),
        `the second body was read while the first held its share:\n${page.lines.join('\n')}`);
    }, { edit: links });
  } finally {
    await host.stop();
  }
});

test("a wider phone's screen is letterboxed and drawn at its devicePixelRatio", async () => {
  const server = await site.serve();
  const page = await site.phone(browser, { width: 540, height: 800, scale: 2 });
  try {
    await page.goto(`${server.url}/?${DATE}`);
    await site.untilFrame(page, 1);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, left: box.left, cssWidth: box.width };
    });
    assert.deepEqual(canvas, { width: 960, height: 1600, left: 30, cssWidth: 480 });
  } finally {
    await page.close();
    await server.stop();
  }
});
