// The page in headless Chromium: it opens from disk and from a server, keeps
// the keys typed before its module has loaded, shows the end with the last
// screen kept and starts again, starts clean after a reload, takes the keys
// as the terminal widget sends them, and fits a phone with the keys that
// its keyboard lacks.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { KnownDevices } = require('puppeteer-core');
const { launch, serve, fileUrl, idle, screen, missing } = require('./browser.js');

const why = missing();
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

const mainMenu = [
  ' CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA',
  '                     Calcolo spire in aria - Vr.1.0',
  '', '', '         <-1->  RUROVI A UNO STRATO', '', '         <-2->  RUROVI MULTISTRATO', '',
  '         <-3->  RUROVI CORTE A 1 O PIU` STRATI', '', '         <-0->  PER FINIRE', '', '',
  'QUALE <1,2,3,0> ?', ...Array(11).fill(''),
];
const menuCursor = { row: 14, column: 19 };

let browser;
test.before(async () => { browser = await launch(); });
test.after(async () => { await browser.close(); });

async function openPage(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await idle(page);
  return page;
}

async function assertMainMenu(page) {
  const shown = await screen(page);
  assert.deepEqual(shown.rows, mainMenu);
  assert.deepEqual(shown.cursor, menuCursor);
  assert.equal(shown.hidden, false);
}

test('the page opens from disk and from a static server at the main menu', async () => {
  const fromDisk = await openPage(fileUrl);
  await assertMainMenu(fromDisk);
  assert.deepEqual(fromDisk.errors, []);
  await fromDisk.close();
  const server = await serve();
  const served = await openPage(server.url);
  await assertMainMenu(served);
  assert.deepEqual(served.errors, []);
  await served.close();
  await server.close();
});

test('keys typed before the module has loaded are all taken', async () => {
  const server = await serve(['rurovi.js']);
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => typeof rurovi === 'object');
  // The module is held back while the keys are typed into the widget.
  assert.equal(await page.evaluate(() => typeof createRurovi), 'undefined');
  await page.focus('#terminal textarea');
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.keyboard.type('25');
  server.release('rurovi.js');
  await idle(page);
  const shown = await screen(page);
  const prompt = shown.rows.findIndex((row) => row.includes('induttanza'));
  assert.ok(prompt >= 0, shown.rows.join('\n'));
  assert.match(shown.rows[prompt], /\? 25$/);
  assert.deepEqual(shown.cursor, { row: prompt + 1, column: shown.rows[prompt].length + 1 });
  await page.close();
  await server.close();
});

test('the end keeps the last screen; the button and Enter start again', async () => {
  const page = await openPage(fileUrl);
  // An overflow: the error report, a key, and the end.
  await page.keyboard.type('2\r100\r3E38\r');
  await idle(page);
  assert.ok((await screen(page)).rows.some((row) => row.includes('Overflow')));
  await page.keyboard.type('x');
  await page.waitForFunction(() => rurovi.ended());
  await idle(page);
  const last = await screen(page);
  assert.ok(last.rows.some((row) => row.includes('Overflow')), last.rows.join('\n'));
  assert.ok(last.rows.some((row) => row.includes('Premere un tasto per tornare al sistema')));
  assert.equal(last.hidden, false);
  assert.equal(await page.$eval('#ended', (element) => element.hidden), false);
  // Keys after the end start nothing but Enter.
  await page.keyboard.type('1');
  assert.deepEqual((await screen(page)).rows, last.rows);
  await page.click('#restart');
  await page.waitForFunction(() => !rurovi.ended());
  await idle(page);
  await assertMainMenu(page);
  assert.equal(await page.$eval('#ended', (element) => element.hidden), true);
  await page.keyboard.type('0\r');
  await page.waitForFunction(() => rurovi.ended());
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !rurovi.ended());
  await idle(page);
  await assertMainMenu(page);
  await page.close();
});

test('a reload starts a clean session', async () => {
  const page = await openPage(fileUrl);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.notDeepEqual((await screen(page)).rows, mainMenu);
  await page.reload();
  await idle(page);
  await assertMainMenu(page);
  await page.close();
});

test('the cursor shows overwrite and insert mode in its shape', async () => {
  const page = await openPage(fileUrl);
  const style = () => page.evaluate(() => rurovi.term.options.cursorStyle);
  assert.equal(await style(), 'underline');
  await page.keyboard.press('Insert');
  await idle(page);
  assert.equal(await style(), 'block');
  await page.keyboard.press('Insert');
  await idle(page);
  assert.equal(await style(), 'underline');
  await page.close();
});

// What a terminal sends for each key, as the widget sends it.
const keyBytes = [
  ['ArrowUp', '\x1b[A'], ['ArrowDown', '\x1b[B'], ['ArrowRight', '\x1b[C'], ['ArrowLeft', '\x1b[D'],
  ['Home', '\x1b[H'], ['End', '\x1b[F'], ['Insert', '\x1b[2~'], ['Delete', '\x1b[3~'],
  ['Escape', '\x1b'], ['Backspace', '\x7f'], ['Enter', '\r'], ['Tab', '\t'],
  ['F1', '\x1bOP'], ['F2', '\x1bOQ'], ['F3', '\x1bOR'], ['F4', '\x1bOS'], ['F5', '\x1b[15~'],
  ['F6', '\x1b[17~'], ['F7', '\x1b[18~'], ['F8', '\x1b[19~'], ['F9', '\x1b[20~'], ['F10', '\x1b[21~'],
];

test('the keys reach the program as a terminal sends them', async () => {
  const page = await openPage(fileUrl);
  await page.evaluate(() => { window.typed = []; rurovi.onTyped = (bytes) => window.typed.push(bytes); });
  const sent = async (press) => {
    await page.evaluate(() => { window.typed = []; });
    await press();
    return page.evaluate(() => String.fromCharCode(...window.typed.flat()));
  };
  for (const [key, bytes] of keyBytes) {
    assert.equal(await sent(() => page.keyboard.press(key)), bytes, key);
  }
  const chord = async (modifier, key) => {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
  };
  assert.equal(await sent(() => chord('Control', 'ArrowRight')), '\x1b[1;5C');
  assert.equal(await sent(() => chord('Control', 'ArrowLeft')), '\x1b[1;5D');
  assert.equal(await sent(() => chord('Control', 't')), '\x14');
  assert.equal(await sent(() => page.evaluate(() => rurovi.term.paste('12.5'))), '12.5');
  await page.close();
});

test('on a phone the terminal fits the page and the buttons type the missing keys', async () => {
  const page = await browser.newPage();
  await page.emulate(KnownDevices['Pixel 5']);
  await page.goto(fileUrl);
  await idle(page);
  const width = await page.evaluate(() => document.documentElement.clientWidth);
  const box = await page.$eval('#terminal', (element) => element.getBoundingClientRect().width);
  assert.ok(box <= width && box > width * 0.9, `terminal ${box} px in a page of ${width} px`);
  assert.equal(await page.$eval('#touch-keys', (element) => getComputedStyle(element).display), 'flex');
  await page.evaluate(() => { window.typed = []; rurovi.onTyped = (bytes) => window.typed.push(bytes); });
  const buttons = {
    esc: '\x1b', f1: '\x1bOP', f4: '\x1bOS', f5: '\x1b[15~', f10: '\x1b[21~', left: '\x1b[D', up: '\x1b[A',
    down: '\x1b[B', right: '\x1b[C', ins: '\x1b[2~', del: '\x1b[3~', 'ctrl-t': '\x14',
  };
  for (const [name, bytes] of Object.entries(buttons)) {
    await page.evaluate(() => { window.typed = []; });
    await page.tap(`#touch-keys [data-key="${name}"]`);
    assert.equal(await page.evaluate(() => String.fromCharCode(...window.typed.flat())), bytes, name);
  }
  // The key row that Ctrl+T shows, from a button.
  await idle(page);
  const before = (await screen(page)).rows[24];
  await page.tap('#touch-keys [data-key="ctrl-t"]');
  await idle(page);
  assert.notEqual((await screen(page)).rows[24], before);
  await page.close();
});

test('on a desktop the buttons are not shown', async () => {
  const page = await openPage(fileUrl);
  assert.equal(await page.$eval('#touch-keys', (element) => getComputedStyle(element).display), 'none');
  await page.close();
});
