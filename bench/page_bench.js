// Figures of the web page, printed and never asserted: the size of the page's
// folder (raw and gzipped), the time from the start of a load to the main
// menu in headless Chromium, and calc --batch on a million rows in the page
// against the Linux program. Run through bench/page_bench.sh.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const { launch, fileUrl, idle, pageFolder } = require('../tests/web/browser.js');

const program = process.env.RUROVI_BINARY || path.resolve(__dirname, '../build/rurovi');
const loads = Number(process.env.RUROVI_BENCH_LOADS || 21);
const rows = Number(process.env.RUROVI_BENCH_ROWS || 1000000);

// The rows of bench/batch_bench.cpp: every kind, the values of real coils.
const cycled = [
  'shape1,10,1,,', 'shape1,100,2,,', 'shape2,10,1,,', 'shape2,4.7,0.8,,', 'shape3,10,1,2,', 'shape3,5,1.5,4,',
  'shape3,10,1,3,', 'multilayer,1000,2,3,0.5', 'multilayer,1000,3,2,0.4', 'multilayer,20,1,2,0.5',
  'multilayer,100,0,1,0.5', 'short,100,2,1,0.5', 'short,100,2,1.24,0.5', 'short,5,1,1,0.5', 'short,1000,3,2,0.4',
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  let raw = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(pageFolder)) {
    const bytes = fs.readFileSync(path.join(pageFolder, name));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const wasmInside = fs.readFileSync(path.join(pageFolder, 'rurovi.js')).length;
  console.log(`page folder: ${raw} bytes, ${gzipped} bytes gzipped file by file (rurovi.js ${wasmInside})`);

  const browser = await launch();
  const page = await browser.newPage();
  const times = [];
  const afterScript = [];
  for (let i = 0; i < loads; i += 1) {
    await page.goto(fileUrl);
    await idle(page);
    // From the start of the navigation (and from the start of the page's
    // script) to the program's wait at the main menu.
    const [now, script] = await page.evaluate(() => [performance.now(), rurovi.scriptStarted]);
    times.push(now);
    afterScript.push(now - script);
  }
  console.log(`load to main menu: median ${median(times).toFixed(1)} ms of ${loads} loads ` +
    `(${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)}), ` +
    `${median(afterScript).toFixed(1)} ms after the page's script started`);

  const lines = ['kind,inductance,diameter,length,wire'];
  for (let i = 0; i < rows; i += 1) lines.push(cycled[i % cycled.length]);
  const batch = `${lines.join('\n')}\n`;
  let start = process.hrtime.bigint();
  const native = spawnSync(program, ['calc', '--batch', '-'], { input: batch, maxBuffer: 1 << 30 });
  const nativeMs = Number(process.hrtime.bigint() - start) / 1e6;
  start = process.hrtime.bigint();
  const inPage = await page.evaluate(async (text) => {
    const begin = performance.now();
    const result = await calcForm.run(['--batch', '-'], text);
    return { ms: performance.now() - begin, out: result.out.length, status: result.status };
  }, batch);
  console.log(`calc --batch of ${rows} rows: page ${inPage.ms.toFixed(0)} ms, native ${nativeMs.toFixed(0)} ms ` +
    `(through a pipe), ratio ${(inPage.ms / nativeMs).toFixed(2)}; output ${inPage.out} and ${native.stdout.length} bytes`);
  await browser.close();
})();
