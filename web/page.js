// The calculator in the page's terminal: one run of the module per session,
// its keys taken from the widget (and from the touch buttons), its output
// written to the widget. Keys typed before the module has loaded wait for it.
'use strict';

const rurovi = (() => {
  const scriptStarted = performance.now();
  const encoder = new TextEncoder();
  // What a terminal sends for the keys that a phone's keyboard lacks.
  const touchKeys = {
    'esc': '\x1b', 'f1': '\x1bOP', 'f2': '\x1bOQ', 'f3': '\x1bOR', 'f4': '\x1bOS',
    'f5': '\x1b[15~', 'f6': '\x1b[17~', 'f7': '\x1b[18~', 'f8': '\x1b[19~', 'f9': '\x1b[20~',
    'f10': '\x1b[21~', 'left': '\x1b[D', 'up': '\x1b[A', 'down': '\x1b[B', 'right': '\x1b[C',
    'ins': '\x1b[2~', 'del': '\x1b[3~', 'ctrl-t': '\x14',
  };

  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: true, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace',
    theme: { background: '#000000', foreground: '#c0c0c0' },
  });
  term.open(document.getElementById('terminal'));

  // One session: the keys typed for it, the program's wait for them, and the
  // writes to the widget not yet shown.
  let session = null;
  let pendingWrites = 0;
  // Told once the program waits for a key with everything shown.
  let idleWaiters = [];

  function isIdle() {
    return session !== null && pendingWrites === 0 && session.keys.length === 0 &&
      (session.ended || session.waitingWithoutLimit);
  }

  function checkIdle() {
    if (idleWaiters.length === 0 || !isIdle()) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    for (const resolve of waiters) resolve();
  }

  function newSession() {
    return { keys: [], waiter: null, waitingWithoutLimit: false, resized: false, ended: false, started: 0 };
  }

  function wake(session, how) {
    const waiter = session.waiter;
    if (!waiter) return;
    session.waiter = null;
    session.waitingWithoutLimit = false;
    clearTimeout(waiter.timer);
    waiter.resolve(how);
  }

  function type(bytes) {
    if (api.onTyped) api.onTyped(Array.from(bytes));
    if (!session || session.ended) return;
    for (const byte of bytes) session.keys.push(byte);
    wake(session, 0);
  }

  function typeText(text) { type(encoder.encode(text)); }

  function pageFor(session) {
    return {
      terminal: true,
      waitForKeys(milliseconds) {
        if (session.keys.length > 0) return Promise.resolve(0);
        if (session.resized) return Promise.resolve(1);
        return new Promise((resolve) => {
          const waiter = { resolve, timer: 0 };
          if (milliseconds >= 0) waiter.timer = setTimeout(() => wake(session, 2), milliseconds);
          session.waiter = waiter;
          session.waitingWithoutLimit = milliseconds < 0;
          checkIdle();
        });
      },
      takeKeys(size) { return Uint8Array.from(session.keys.splice(0, size)); },
      keysWaiting() { return session.keys.length > 0; },
      discardKeys() { session.keys.length = 0; },
      write(fd, bytes) {
        pendingWrites += 1;
        term.write(bytes, () => { pendingWrites -= 1; checkIdle(); });
      },
      readInput() { return new Uint8Array(0); },
      takeResize() { const was = session.resized; session.resized = false; return was; },
      rows() { return term.rows; },
      columns() { return term.cols; },
      ended() {
        session.ended = true;
        document.getElementById('ended').hidden = false;
        checkIdle();
      },
    };
  }

  function start() {
    const mine = newSession();
    session = mine;
    document.getElementById('ended').hidden = true;
    term.reset();
    createRurovi({ page: pageFor(mine), print: () => {}, printErr: () => {} }).then((module) => {
      mine.started = performance.now();
      module.callMain([]);
    });
    term.focus();
  }

  function restart() {
    if (session && !session.ended) return;
    start();
  }

  term.onData((data) => {
    if (session && session.ended) {
      if (data === '\r') restart();
      return;
    }
    typeText(data);
  });
  term.onBinary((data) => type(Uint8Array.from(data, (c) => c.charCodeAt(0) & 255)));

  for (const button of document.querySelectorAll('#touch-keys button')) {
    // The terminal keeps the focus, and with it the phone's keyboard.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => { typeText(touchKeys[button.dataset.key]); term.focus(); });
  }
  document.getElementById('restart').addEventListener('click', restart);

  // The terminal as wide as the page, never wider than its own size.
  function fit() {
    const element = document.getElementById('terminal');
    element.style.transform = '';
    const natural = element.getBoundingClientRect();
    const room = document.getElementById('frame').clientWidth;
    const scale = natural.width > room ? room / natural.width : 1;
    element.style.transform = scale < 1 ? `scale(${scale})` : '';
    document.getElementById('frame').style.height = `${natural.height * scale}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  // Keys typed from here on are kept for the session, which starts as soon as
  // the module has loaded.
  session = newSession();
  const early = session;
  let moduleLoaded;
  const loaded = new Promise((resolve) => { moduleLoaded = resolve; });
  const script = document.createElement('script');
  script.src = 'rurovi.js';
  script.onload = () => {
    moduleLoaded();
    if (session !== early) return;
    session = null;
    const keys = early.keys;
    start();
    for (const byte of keys) session.keys.push(byte);
  };
  document.body.appendChild(script);
  term.focus();

  // For the page's tests: the screen as text, the cursor, and whether the
  // program waits for a key with everything shown.
  const api = {
    onTyped: null,  // told of every key's bytes
    scriptStarted,
    term, type, typeText, restart, start, loaded,
    idle: isIdle,
    whenIdle() {
      return new Promise((resolve) => { idleWaiters.push(resolve); checkIdle(); });
    },
    ended() { return session !== null && session.ended; },
    cursorHidden() { return term._core.coreService.isCursorHidden; },
    screen() {
      const buffer = term.buffer.active;
      const rows = [];
      for (let y = 0; y < term.rows; y += 1) {
        const line = buffer.getLine(buffer.viewportY + y);
        rows.push(line ? line.translateToString(true).replace(/ +$/, '') : '');
      }
      return { rows, cursor: { row: buffer.cursorY + 1, column: buffer.cursorX + 1 } };
    },
  };
  return api;
})();
