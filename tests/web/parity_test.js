// The page against the Linux program in tmux: scripted sessions from the
// generator of the parity tests, typed step by step (a line of input a step)
// into both, must show the same screen text and cursor after every step.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { launch, fileUrl, idle, screen, typeBytes, missing } = require('./browser.js');
const { NativeTerminal } = require('./native_terminal.js');

const build = path.resolve(__dirname, '../../build');
const program = process.env.RUROVI_BINARY || path.join(build, 'rurovi');
const scripts = process.env.RUROVI_SESSION_SCRIPTS || path.join(build, 'tests/session_scripts');
const seed = Number(process.env.RUROVI_WEB_SEED || 20261226);
const count = Number(process.env.RUROVI_WEB_SESSIONS || 300);
const workers = 4;

const why = missing() || (spawnSync('tmux', ['-V']).status !== 0 ? 'tmux is not installed' : '');
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

// A session's bytes in steps: each step ends after a line end (CR, LF or CR LF).
function steps(bytes) {
  const all = [];
  let step = [];
  for (let i = 0; i < bytes.length; i += 1) {
    step.push(bytes[i]);
    const lineEnd = bytes[i] === 10 || (bytes[i] === 13 && bytes[i + 1] !== 10);
    if (lineEnd) { all.push(step); step = []; }
  }
  if (step.length > 0) all.push(step);
  return all;
}

function visible(bytes) {
  return bytes.map((b) => (b >= 32 && b < 127 ? String.fromCharCode(b) : `<${b.toString(16)}>`)).join('');
}

function sessions() {
  const out = spawnSync(scripts, [String(seed), String(count)], { encoding: 'utf8' });
  if (out.status !== 0) throw new Error(`${scripts}: ${out.stderr}`);
  return out.stdout.trim().split('\n').map((hex) => Array.from(Buffer.from(hex, 'hex')));
}

async function runSession(page, bytes, index) {
  await page.goto(fileUrl);
  await idle(page);
  const native = new NativeTerminal(program);
  try {
    await native.start();
    await native.settle();
    let expected = await screen(page);
    let result = await native.waitFor(expected);
    if (!result.ok) return { index, step: 'the start', expected, shown: result.shown, typed: [] };
    const typed = [];
    for (const step of steps(bytes)) {
      typed.push(...step);
      await typeBytes(page, step);
      native.type(step);
      expected = await screen(page);
      result = await native.waitFor(expected);
      if (!result.ok) return { index, step: visible(step), expected, shown: result.shown, typed };
      if (await page.evaluate(() => rurovi.ended())) break;
    }
    return null;
  } finally {
    native.close();
  }
}

test(`${count} scripted sessions show the Linux program's screens after every step (seed ${seed})`, async () => {
  const all = sessions();
  const browser = await launch();
  const differences = [];
  let next = 0;
  const work = async () => {
    const page = await browser.newPage();
    for (let i = next++; i < all.length; i = next++) {
      const difference = await runSession(page, all[i], i);
      if (difference) differences.push(difference);
    }
    await page.close();
  };
  await Promise.all(Array.from({ length: workers }, work));
  await browser.close();
  for (const d of differences.slice(0, 3)) {
    console.log(`session ${d.index}, after ${d.step} (typed ${visible(d.typed)}):`);
    console.log(`  page:  ${JSON.stringify(d.expected)}`);
    console.log(`  Linux: ${JSON.stringify(d.shown)}`);
  }
  assert.equal(differences.length, 0, `${differences.length} of ${all.length} sessions differ`);
});
