// What the page's tests share: the built page served from its folder (or
// opened from disk), headless Chromium driven through puppeteer-core, and
// the waits on the page's own state.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const pageFolder = process.env.RUROVI_PAGE || path.resolve(__dirname, '../../build-web/page');

async function launch() {
  // Pages side by side all run at full speed, none of them in the background.
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.txt': 'text/plain' };

// A static server of the page's folder on a free port. A request for a name
// in `held` waits until release(name) is called.
async function serve(held = []) {
  const waiting = new Map();
  const releases = new Map();
  for (const name of held) waiting.set(name, new Promise((resolve) => releases.set(name, resolve)));
  const requested = new Set();
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname).replace(/^\/+/, '') || 'index.html';
    requested.add(name);
    if (waiting.has(name)) await waiting.get(name);
    const file = path.join(pageFolder, name);
    if (!file.startsWith(pageFolder) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    release(name) { releases.get(name)(); },
    requested(name) { return requested.has(name); },
    close() { return new Promise((resolve) => server.close(resolve)); },
  };
}

const fileUrl = `file://${pageFolder}/index.html`;

// Waits until the program waits for a key with everything shown (or has ended).
async function idle(page, timeout = 20000) {
  await page.waitForFunction(() => typeof rurovi === 'object', { timeout });
  await page.evaluate((ms) => Promise.race([
    rurovi.whenIdle(),
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('the program never waited for a key')), ms)),
  ]), timeout);
}

function screen(page) {
  return page.evaluate(() => ({ ...rurovi.screen(), hidden: rurovi.cursorHidden() }));
}

// Types bytes (an array of numbers) and waits until they are taken and shown.
async function typeBytes(page, bytes) {
  await page.evaluate((b) => rurovi.type(Uint8Array.from(b)), bytes);
  await idle(page);
}

function missing() {
  if (!fs.existsSync(chromium)) return `${chromium} is not installed`;
  if (!fs.existsSync(path.join(pageFolder, 'rurovi.js'))) return `the page is not built (${pageFolder}): the web preset`;
  return '';
}

module.exports = { launch, serve, fileUrl, idle, screen, typeBytes, missing, pageFolder };
