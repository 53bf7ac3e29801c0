// The form of `rurovi calc`: the same calculations in the same module, run
// as the command line runs them (one kind and its values, or a batch of csv
// rows as the standard input), the results shown as a table of the csv
// fields and offered as csv and json.
'use strict';

const calcForm = (() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // The values that each kind takes, as the command line names them.
  const kindValues = {
    shape1: ['inductance', 'diameter'],
    shape2: ['inductance', 'diameter'],
    shape3: ['inductance', 'diameter', 'length'],
    multilayer: ['inductance', 'diameter', 'length', 'wire'],
    short: ['inductance', 'diameter', 'length', 'wire'],
    winding: ['turns', 'diameter', 'wire', 'length'],
  };
  const mostRowsShown = 1000;

  // One module of its own for the form, so that a calculation never meets
  // the state of the calculator running in the terminal.
  let instance = null;
  let input = new Uint8Array(0);
  let inputAt = 0;
  let output = [];
  let errors = [];
  const page = {
    terminal: false,
    waitForKeys() { return Promise.resolve(2); },
    takeKeys() { return new Uint8Array(0); },
    keysWaiting() { return false; },
    discardKeys() {},
    write(fd, bytes) { (fd === 2 ? errors : output).push(bytes); },
    readInput(size) {
      const piece = input.subarray(inputAt, Math.min(input.length, inputAt + size));
      inputAt += piece.length;
      return piece;
    },
    takeResize() { return false; },
    rows() { return 25; },
    columns() { return 80; },
    ended() {},
  };

  function joined(chunks) {
    let size = 0;
    for (const chunk of chunks) size += chunk.length;
    const all = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) { all.set(chunk, at); at += chunk.length; }
    return decoder.decode(all);
  }

  // Runs `rurovi calc` with `args`, `stdin` as its standard input: its exit
  // status and what it wrote.
  async function run(args, stdin = '') {
    await rurovi.loaded;
    if (!instance) instance = await createRurovi({ page, print: () => {}, printErr: () => {} });
    input = typeof stdin === 'string' ? encoder.encode(stdin) : stdin;
    inputAt = 0;
    output = [];
    errors = [];
    const status = instance.callMain(['calc', ...args]);
    return { status, out: joined(output), err: joined(errors) };
  }

  // The csv lines as rows of fields (quoted fields may hold commas, quotes
  // and line ends).
  function parseCsv(text) {
    const rows = [];
    let row = [];
    let field = '';
    let quoted = false;
    for (let i = 0; i < text.length; i += 1) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; i += 1; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ',') { row.push(field); field = ''; }
      else if (c === '\n') { row.push(field); rows.push(row); row = []; field = ''; }
      else if (c !== '\r') field += c;
    }
    if (field !== '' || row.length > 0) { row.push(field); rows.push(row); }
    return rows;
  }

  const form = document.getElementById('calc-form');
  const results = document.getElementById('results');
  let last = null;  // the last run: its arguments and input, for the downloads

  function showTable(rows) {
    results.textContent = '';
    if (rows.length === 0) return;
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    for (const name of rows[0]) {
      const th = document.createElement('th');
      th.textContent = name;
      head.appendChild(th);
    }
    const errorAt = rows[0].indexOf('error');
    const body = table.createTBody();
    for (const fields of rows.slice(1, mostRowsShown + 1)) {
      const tr = body.insertRow();
      fields.forEach((value, i) => {
        const td = tr.insertCell();
        td.textContent = value;
        if (i === errorAt) td.className = 'error';
      });
    }
    results.appendChild(table);
    if (rows.length - 1 > mostRowsShown) {
      const note = document.createElement('p');
      note.textContent = `Le prime ${mostRowsShown} righe di ${rows.length - 1}: il csv le ha tutte.`;
      results.appendChild(note);
    }
  }

  function clearErrors() {
    for (const span of form.querySelectorAll('.field-error')) span.textContent = '';
    document.getElementById('batch-error').textContent = '';
  }

  // The report of a refused or missing value names its option: it is shown
  // beside that field; any other report under the form.
  function showReport(err, fallback) {
    const line = err.split('\n')[0].replace(/^rurovi: /, '');
    const refused = /^--([a-z]+): /.exec(line);
    const missingValue = /needs --([a-z]+)$/.exec(line);
    const field = (refused || missingValue || [])[1];
    const label = field && form.querySelector(`[data-field="${field}"] .field-error`);
    if (label) label.textContent = refused ? line.slice(refused[0].length) : line;
    else fallback.textContent = line;
  }

  function showKindFields() {
    const wanted = kindValues[form.elements.kind.value];
    for (const label of form.querySelectorAll('[data-field]')) {
      label.hidden = !wanted.includes(label.dataset.field);
    }
  }

  function formArguments() {
    const kind = form.elements.kind.value;
    const args = [kind];
    for (const name of kindValues[kind]) {
      // (not form.elements[name]: the form's elements have a length of their own)
      const value = form.querySelector(`input[name=${name}]`).value;
      if (value !== '') args.push(`--${name}=${value}`);
    }
    return args;
  }

  async function runAndShow(args, stdin, errorPlace) {
    clearErrors();
    const result = await run([...args, '--format', 'csv'], stdin);
    last = { args, stdin };
    const rows = parseCsv(result.out);
    showTable(rows);
    if (result.err !== '') showReport(result.err, errorPlace);
    document.getElementById('downloads').hidden = rows.length < 2;
    return result;
  }

  async function download(format) {
    if (!last) return;
    const result = await run([...last.args, '--format', format], last.stdin);
    const blob = new Blob([result.out], { type: format === 'json' ? 'application/json' : 'text/csv' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `rurovi.${format}`;
    link.click();
    URL.revokeObjectURL(link.href);
  }

  form.elements.kind.addEventListener('change', showKindFields);
  showKindFields();
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    runAndShow(formArguments(), '', document.getElementById('calc-error'));
  });
  document.getElementById('batch-run').addEventListener('click', () => {
    runAndShow(['--batch', '-'], document.getElementById('batch').value, document.getElementById('batch-error'));
  });
  document.getElementById('batch-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    runAndShow(['--batch', '-'], bytes, document.getElementById('batch-error'));
  });
  document.getElementById('download-csv').addEventListener('click', () => download('csv'));
  document.getElementById('download-json').addEventListener('click', () => download('json'));

  return { run, runAndShow, parseCsv };
})();
