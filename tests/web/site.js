// Serves the page and a publisher's folder from nginx on loopback, with the configuration
// of web/nginx.conf, and opens the page in Debian's chromium as a 480 x 800 touch phone.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.TC_WEB_SITE || path.join(ROOT, 'build-web/site');
// The desktop build, whose headless pictures the page's are compared with.
const BUILD = process.env.TC_BUILD_DIR || path.join(ROOT, 'build');
// The largest difference of a colour channel the renderer's pixel tests allow.
const TOLERANCE = 8;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

function waitForPort(port, ms) {
  const until = Date.now() + ms;
  return new Promise((resolve, reject) => {
    const attempt = () => {
      const socket = net.connect(port, '127.0.0.1');
      socket.on('connect', () => { socket.end(); resolve(); });
      socket.on('error', () => {
        if (Date.now() > until) reject(new Error(`nothing listens on ${port}`));
        else setTimeout(attempt, 50);
      });
    };
    attempt();
  });
}

// A copy of the publisher's folder in `dir`, its feeds first changed by `edit`, then every
// "{{BASE}}" replaced by `base` and "{{OTHER}}" by `other`.
function copyPublisher(from, dir, edit, base, other) {
  fs.cpSync(from, dir, { recursive: true });
  for (const entry of fs.readdirSync(dir, { recursive: true })) {
    const file = path.join(dir, entry);
    if (!file.endsWith('.ini')) continue;
    const text = edit(fs.readFileSync(file, 'latin1'));
    fs.writeFileSync(file, text.replaceAll('{{BASE}}', base).replaceAll('{{OTHER}}', other),
      'latin1');
  }
}

// A server of another origin for the same folder that sends none of the page's headers, as
// a picture host that allows no other site to read its pictures.
const OTHER_SERVER = `
  server {
    listen 127.0.0.1:@OTHER_PORT@;
    location / { root @PUBLISHER@; }
  }`;

// Starts nginx serving `site` and `publisher` (a folder holding tarvikclima/, its feeds
// changed by `edit`) at `url`, and the same folder without the page's headers at `other`;
// resolves to { url, other, stop }.
async function serve({ site = SITE, publisher = path.join(ROOT, 'demo'), edit = (t) => t } = {}) {
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvik-web-'));
  fs.chmodSync(temp, 0o755);  // nginx's workers, another user when it runs as root, read it
  const port = await freePort();
  const otherPort = await freePort();
  const url = `http://127.0.0.1:${port}`;
  const other = `http://127.0.0.1:${otherPort}`;
  copyPublisher(publisher, path.join(temp, 'publisher'), edit, url, other);
  publisher = path.join(temp, 'publisher');
  const extra = OTHER_SERVER.replaceAll('@OTHER_PORT@', String(otherPort));
  const conf = fs.readFileSync(path.join(ROOT, 'web/nginx.conf'), 'utf8')
    .replace(/}\s*$/, `${extra}\n}\n`)
    .replaceAll('@TEMP@', temp).replaceAll('@PORT@', String(port))
    .replaceAll('@SITE@', path.resolve(site)).replaceAll('@PUBLISHER@', publisher);
  fs.writeFileSync(path.join(temp, 'nginx.conf'), conf);
  const nginx = spawn('nginx', ['-p', temp, '-c', path.join(temp, 'nginx.conf'), '-e', 'stderr',
    '-g', 'daemon off;'], { stdio: ['ignore', 'inherit', 'inherit'] });
  const exited = new Promise((resolve) => nginx.on('exit', resolve));
  await waitForPort(port, 5000);
  return {
    url,
    other,
    publisher,
    async stop() {
      nginx.kill('SIGTERM');
      await exited;
      fs.rmSync(temp, { recursive: true, force: true });
    },
  };
}

function findChromium() {
  if (process.env.TC_CHROMIUM) return process.env.TC_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (or set TC_CHROMIUM)');
}

// A headless chromium of its own, with a new empty profile that goes when it closes.
async function launch() {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvik-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    ignoreDefaultArgs: ['--enable-automation'] });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page as a touch phone, 480 x 800 unless told; its console lines are kept in page.lines.
async function phone(browser, { width = 480, height = 800, scale = 1 } = {}) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
  });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
  return page;
}

// Waits until the page has run frame `n` (window.tarvikFrame), or a dialog holds the frames.
async function untilFrame(page, n, timeout = 60000) {
  await page.waitForFunction((f) => window.tarvikFrame >= f || window.tarvikDialog,
    { timeout, polling: 'raf' }, n);
}

// The demo's notice: it opens on the menu's 60th frame, its button here.
const NOTICE_BUTTON = [240, 439];

async function untilScreen(page, name, timeout = 60000) {
  await page.waitForFunction((s) => window.tarvikScreen === s, { timeout, polling: 50 }, name);
}

// A tap at (x, y) of the 480 x 800 screen.
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

// Records the time and number of every frame the page runs (window.tarvikFrame changes),
// seen from the browser's own animation frames.
function recordFrames() {
  window.tarvikTimes = [];
  let last = window.tarvikFrame;
  const look = (now) => {
    if (window.tarvikFrame !== last) {
      last = window.tarvikFrame;
      window.tarvikTimes.push([now, last]);
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

module.exports = { ROOT, SITE, BUILD, TOLERANCE, NOTICE_BUTTON, serve, launch, phone, untilFrame,
  untilScreen, tap, freePort, recordFrames };
