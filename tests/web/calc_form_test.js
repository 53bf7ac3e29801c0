// The page's calc form against `rurovi calc`: a batch of a few hundred rows
// (good values, refused values, unknown kinds, comments and blank lines)
// gives the bytes and the status of the Linux program, in csv and json; the
// form shows one coil's csv fields as its table and a refused value's message
// beside its field, as calc words it.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { launch, fileUrl, idle, missing } = require('./browser.js');

const program = process.env.RUROVI_BINARY || path.resolve(__dirname, '../../build/rurovi');
const rowCount = Number(process.env.RUROVI_WEB_ROWS || 400);

const why = missing();
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function native(args, input = '') {
  const result = spawnSync(program, ['calc', ...args], { input, encoding: 'utf8' });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

// A small seeded generator, so that a failing batch can be made again.
function randomFrom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

function batch(rows, seed) {
  const random = randomFrom(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const kinds = ['shape1', 'shape2', 'shape3', 'multilayer', 'short', 'winding', 'shape9', ''];
  const values = () => pick([
    () => String(Math.round(random() * 100000) / 100),
    () => `${Math.floor(random() * 90) + 1}E${Math.floor(random() * 10) - 5}`,
    () => pick(['0', '-1', 'abc', '', '3E38', '1E40', '&H10', ' 2 ', '1,5', '0.001', '20', '100', '24awg', '7/0swg']),
  ])();
  const turns = () => pick([() => String(Math.floor(random() * 200) + 1), values])();
  const lines = ['kind,inductance,diameter,length,wire,turns'];
  for (let i = 0; i < rows; i += 1) {
    if (random() < 0.03) lines.push(pick(['# a comment', '', '   ']));
    lines.push([pick(kinds), values(), values(), values(), values(), turns()].join(','));
  }
  return `${lines.join('\n')}\n`;
}

let browser;
let page;
test.before(async () => {
  browser = await launch();
  page = await browser.newPage();
  await page.goto(fileUrl);
  await idle(page);
});
test.after(async () => { await browser.close(); });

test(`a batch of ${rowCount} rows gives calc's bytes and status, in csv and json`, async () => {
  for (const [seed, format] of [[1, 'csv'], [2, 'json']]) {
    const text = batch(rowCount, seed);
    const expected = native(['--batch', '-', '--format', format], text);
    const got = await page.evaluate((t, f) => calcForm.run(['--batch', '-', '--format', f], t), text, format);
    assert.equal(got.out, expected.out, `seed ${seed}, ${format}`);
    assert.equal(got.err, expected.err);
    assert.equal(got.status, expected.status);
    // Every row has its line: a result or an error.
    const rows = text.split('\n').filter((line, i) => i > 0 && line.trim() !== '' && !line.startsWith('#'));
    assert.equal(got.out.trim().split('\n').length, rows.length + (format === 'csv' ? 1 : 0));
  }
});

test('one coil from the command line and its refusals as calc gives them', async () => {
  const cases = [
    ['shape1', '--inductance', '10', '--diameter', '2', '--format', 'text'],
    ['shape3', '--inductance', '1', '--diameter', '0', '--length', '1'],
    ['multilayer', '--inductance=100', '--diameter=2', '--length=1', '--wire=0.5', '--format', 'json'],
    ['short', '--inductance', 'x', '--diameter', '2', '--length', '1', '--wire', '0.5'],
    ['shape2', '--inductance', '10'],
    ['winding', '--turns', '20', '--diameter', '2', '--wire', '1', '--length', '2.5', '--format', 'text'],
    ['winding', '--turns', '20.5', '--diameter', '2', '--wire', '24awg'],
    ['--help'],
  ];
  for (const args of cases) {
    const got = await page.evaluate((a) => calcForm.run(a), args);
    assert.deepEqual(got, native(args), args.join(' '));
  }
});

test('the form shows the csv fields as its table and a refused value beside its field', async () => {
  await page.select('#calc-form select[name=kind]', 'short');
  const fill = async (name, value) => {
    await page.$eval(`#calc-form input[name=${name}]`, (element, v) => { element.value = v; }, value);
  };
  await fill('inductance', '100');
  await fill('diameter', '2');
  await fill('length', '1');
  await fill('wire', '0.5');
  await page.click('#calc-form button[type=submit]');
  await page.waitForSelector('#results table');
  const table = await page.$$eval('#results tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
  const expected = native(['short', '--inductance=100', '--diameter=2', '--length=1', '--wire=0.5', '--format', 'csv']);
  assert.deepEqual(table, expected.out.trim().split('\n').map((line) => line.split(',')));
  assert.equal(await page.$eval('#downloads', (element) => element.hidden), false);

  await fill('diameter', '2,5');
  await page.click('#calc-form button[type=submit]');
  const refused = native(['short', '--inductance=100', '--diameter=2,5', '--length=1', '--wire=0.5']);
  const message = refused.err.split('\n')[0].replace(/^rurovi: --diameter: /, '');
  await page.waitForFunction((m) => document.querySelector('[data-field=diameter] .field-error').textContent === m, {}, message);
  assert.equal(await page.$eval('[data-field=inductance] .field-error', (element) => element.textContent), '');
  // A value left out: calc's report beside its field.
  await fill('diameter', '2');
  await fill('length', '');
  await page.click('#calc-form button[type=submit]');
  const lacking = native(['short', '--inductance=100', '--diameter=2', '--wire=0.5']).err.split('\n')[0];
  await page.waitForFunction((m) => document.querySelector('[data-field=length] .field-error').textContent === m, {},
    lacking.replace(/^rurovi: /, ''));
  assert.equal(await page.$eval('[data-field=diameter] .field-error', (element) => element.textContent), '');
  // The kind's own fields only.
  await page.select('#calc-form select[name=kind]', 'shape1');
  assert.equal(await page.$eval('[data-field=wire]', (element) => element.hidden), true);
  assert.equal(await page.$eval('[data-field=diameter]', (element) => element.hidden), false);
  assert.equal(await page.$eval('[data-field=turns]', (element) => element.hidden), true);
  // A winding given by its turns and wire, a gauge for the wire.
  await page.select('#calc-form select[name=kind]', 'winding');
  assert.equal(await page.$eval('[data-field=inductance]', (element) => element.hidden), true);
  await fill('turns', '20');
  await fill('diameter', '2');
  await fill('wire', '18awg');
  await fill('length', '');
  await page.evaluate(() => { document.getElementById('results').textContent = ''; });
  await page.click('#calc-form button[type=submit]');
  await page.waitForSelector('#results table');
  const winding = await page.$$eval('#results tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
  const windingExpected = native(['winding', '--turns=20', '--diameter=2', '--wire=18awg', '--format', 'csv']);
  assert.deepEqual(winding, windingExpected.out.trim().split('\n').map((line) => line.split(',')));
});

test('a pasted batch shows a line for every row, the errors among them', async () => {
  const text = 'kind,inductance,diameter,length,wire\nshape1,10,2,,\nshape9,1,1,,\nmultilayer,x,1,1,1\nshape2,5,1,,\n';
  await page.click('#calc details summary');
  await page.$eval('#batch', (element, t) => { element.value = t; }, text);
  await page.evaluate(() => { document.getElementById('results').textContent = ''; });
  await page.click('#batch-run');
  await page.waitForSelector('#results table');
  const table = await page.$$eval('#results tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
  const expected = native(['--batch', '-', '--format', 'csv'], text);
  assert.deepEqual(table, expected.out.trim().split('\n').map((line) => line.split(',')));
  assert.equal(table.length, 5);
});
