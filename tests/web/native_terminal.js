// The Linux program in tmux at 80 x 25, for the page's parity: bytes typed
// with send-keys, the screen read back with capture-pane, and the program's
// state read from /proc, so that a wait ends when the program has read every
// byte typed and waits for the next without a time limit.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

let counter = 0;

function sleepMs(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

class NativeTerminal {
  constructor(program) {
    this.program = program;
    this.socket = `rurovi-web-${process.pid}-${counter++}`;
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rurovi-web-'));
    this.sent = 0;
    this.baseline = 0;
    this.pid = 0;
  }

  tmux(...args) {
    const result = spawnSync('tmux', ['-f', '/dev/null', '-L', this.socket, ...args], { encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`tmux ${args[0]}: ${result.stderr}`);
    return result.stdout;
  }

  async start() {
    const quote = (text) => `'${text.replace(/'/g, "'\\''")}'`;
    fs.writeFileSync(path.join(this.dir, 'run.sh'),
      `cd ${quote(this.dir)} || exit 1\n${quote(this.program)}\necho $? > status.part && mv status.part status\nexec sleep 600\n`);
    this.tmux('new-session', '-d', '-s', 's', '-x', '80', '-y', '25', '-c', this.dir,
      `sh ${quote(path.join(this.dir, 'run.sh'))}`, ';', 'set', '-g', 'escape-time', '0', ';',
      'set', '-g', 'status', 'off');
    const shell = this.tmux('display', '-p', '-t', 's', '#{pane_pid}').trim();
    const deadline = Date.now() + 20000;
    while (!this.pid && Date.now() < deadline) {
      try {
        const children = fs.readFileSync(`/proc/${shell}/task/${shell}/children`, 'utf8').trim();
        if (children) this.pid = Number(children.split(/\s+/)[0]);
      } catch { /* not yet */ }
      if (!this.pid) await sleepMs(2);
    }
    if (!this.pid) throw new Error('the program did not start in tmux');
  }

  // The bytes the program has read so far; -1 once it has ended.
  bytesRead() {
    try {
      return Number(/rchar: (\d+)/.exec(fs.readFileSync(`/proc/${this.pid}/io`, 'utf8'))[1]);
    } catch { return -1; }
  }

  // True while the program waits in poll() with no time limit.
  waitingWithoutLimit() {
    try {
      const fields = fs.readFileSync(`/proc/${this.pid}/syscall`, 'utf8').trim().split(' ');
      return fields[0] === '7' && (BigInt(fields[3]) & 0xffffffffn) === 0xffffffffn;
    } catch { return false; }
  }

  ended() { return fs.existsSync(path.join(this.dir, 'status')); }

  status() { return Number(fs.readFileSync(path.join(this.dir, 'status'), 'utf8')); }

  type(bytes) {
    if (bytes.length === 0) return;
    this.tmux('send-keys', '-t', 's', '-H', ...bytes.map((b) => b.toString(16).padStart(2, '0')));
    this.sent += bytes.length;
  }

  capture() {
    const out = this.tmux('capture-pane', '-p', '-t', 's', ';', 'display', '-p', '-t', 's',
      '#{cursor_x} #{cursor_y} #{cursor_flag}');
    const lines = out.split('\n');
    lines.pop();
    const [x, y, flag] = lines.pop().split(' ').map(Number);
    return { rows: lines.map((line) => line.replace(/ +$/, '')), cursor: { row: y + 1, column: x + 1 }, hidden: flag === 0 };
  }

  // Takes the count of bytes read at the first wait, before any key is typed.
  async settle(timeout = 20000) {
    const deadline = Date.now() + timeout;
    while (!this.waitingWithoutLimit()) {
      if (Date.now() > deadline) throw new Error('the program never waited for a key');
      await sleepMs(1);
    }
    this.baseline = this.bytesRead();
  }

  // Waits until the program has read every byte typed and waits for more,
  // or has ended, and its screen is `expected`; the last screen read.
  async waitFor(expected, timeout = 10000) {
    const deadline = Date.now() + timeout;
    const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
    let shown;
    for (;;) {
      const ended = this.ended();
      const ready = ended || (this.bytesRead() >= this.baseline + this.sent && this.waitingWithoutLimit());
      if (ready) {
        shown = this.capture();
        if (same(shown, expected)) return { shown, ok: true };
      }
      if (Date.now() > deadline) return { shown: shown || this.capture(), ok: false };
      await sleepMs(1);
    }
  }

  close() {
    try { this.tmux('kill-server'); } catch { /* gone */ }
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { NativeTerminal };
