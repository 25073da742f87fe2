// The page around the game: xterm.js as its 80 x 25 screen, the input queue
// the game's terminal reads, the saved games in the browser's storage and the
// panel that lists, downloads and uploads them. The game's own presenter and
// key decoder do all the drawing and decoding; nothing here knows its rules.
'use strict';

// The PC's 16 colours, in the terminal's numbering (the presenter maps PC blue to SGR blue).
const PC_PALETTE = {
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  background: '#000000', foreground: '#aaaaaa', cursor: '#ffffff', cursorAccent: '#0000aa',
};

const BELL_FLASH_MS = 120;

function createScreen(container) {
  const term = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 0,
    theme: PC_PALETTE,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: 16,
    lineHeight: 1,
    cursorStyle: 'underline',
    cursorBlink: false,
    cursorInactiveStyle: 'none',
    minimumContrastRatio: 1,
  });
  term.open(container);
  term.onBell(() => {
    container.classList.add('bell');
    setTimeout(() => container.classList.remove('bell'), BELL_FLASH_MS);
  });
  return term;
}

// The largest whole font size at which the 80 x 25 cells fit the screen area.
function fitFont(term, area) {
  const screen = term.element.querySelector('.xterm-screen');
  const fits = () => screen.offsetWidth <= area.clientWidth && screen.offsetHeight <= area.clientHeight;
  let size = term.options.fontSize;
  const scale = Math.min(area.clientWidth / screen.offsetWidth, area.clientHeight / screen.offsetHeight);
  size = Math.max(6, Math.floor(size * scale));
  term.options.fontSize = size;
  while (size > 6 && !fits()) term.options.fontSize = --size;
  while (size < 200) {
    term.options.fontSize = size + 1;
    if (!fits()) {
      term.options.fontSize = size;
      break;
    }
    ++size;
  }
}

// Bytes typed into xterm.js wait here until the game's terminal takes them.
// `onIdleChange` learns when the game starts or stops waiting for a key with
// nothing left to take (the page's data-game attribute shows it to scripts).
class InputQueue {
  constructor(onIdleChange) {
    this.bytes = [];
    this.waiter = null;
    this.accepting = true;
    this.onIdleChange = onIdleChange;
  }

  idle() {
    return this.waiter !== null && this.waiter.timer === null;
  }

  push(bytes) {
    if (!this.accepting) return;
    for (const b of bytes) this.bytes.push(b);
    this.wake(true);
  }

  take(capacity) {
    return Uint8Array.from(this.bytes.splice(0, capacity));
  }

  wait(timeoutMs) {
    if (this.bytes.length) return Promise.resolve(true);
    return new Promise((resolve) => {
      const timer = timeoutMs >= 0 ? setTimeout(() => this.wake(false), timeoutMs) : null;
      this.waiter = { resolve, timer };
      this.onIdleChange();
    });
  }

  wake(hasInput) {
    const waiter = this.waiter;
    if (!waiter) return;
    this.waiter = null;
    clearTimeout(waiter.timer);
    this.onIdleChange();
    waiter.resolve(hasInput);
  }

  clear() {
    this.bytes.length = 0;
  }
}

// The saved games: a folder of the game's file system kept in IndexedDB.
class SavedGames {
  constructor(module, panel) {
    this.module = module;
    this.panel = panel;
    this.folder = null;
    this.chain = Promise.resolve();
  }

  async mount(folder) {
    const FS = this.module.FS;
    this.folder = folder;
    FS.mkdir(folder);
    FS.mount(FS.filesystems.IDBFS, {}, folder);
    try {
      await this.sync(true);
    } catch (e) {
      this.panel.showStorageNote();
    }
    this.panel.list(this.names());
  }

  // Syncs one after another: IDBFS must not run two at once.
  sync(populate = false) {
    const run = this.chain.then(() => new Promise((resolve, reject) => {
      this.module.FS.syncfs(populate, (err) => (err ? reject(err) : resolve()));
    }));
    this.chain = run.catch(() => {});
    return run;
  }

  // Written through before the game shows its success line (fsync of the folder).
  async writeThrough() {
    try {
      await this.sync(false);
    } finally {
      this.panel.list(this.names());
    }
  }

  names() {
    const FS = this.module.FS;
    if (!this.folder) return [];
    return FS.readdir(this.folder)
      .filter((name) => name !== '.' && name !== '..' && FS.isFile(FS.stat(this.path(name)).mode))
      .sort();
  }

  path(name) {
    return this.folder + '/' + name;
  }

  bytes(name) {
    return this.module.FS.readFile(this.path(name));
  }

  exists(name) {
    return this.names().includes(name);
  }

  async add(name, bytes) {
    this.module.FS.writeFile(this.path(name), bytes);
    await this.writeThrough();
  }
}

class Panel {
  constructor(doc) {
    this.doc = doc;
    this.listElement = doc.getElementById('saved-games');
    this.emptyNote = doc.getElementById('no-saved-games');
    this.onDownload = () => {};
  }

  list(names) {
    this.listElement.replaceChildren(...names.map((name) => {
      const item = this.doc.createElement('li');
      const label = this.doc.createElement('span');
      label.className = 'name';
      label.textContent = name;
      const download = this.doc.createElement('button');
      download.type = 'button';
      download.className = 'download';
      download.textContent = 'Stáhnout';
      download.title = 'Stáhnout soubor ' + name;
      download.addEventListener('click', () => this.onDownload(name));
      item.append(label, download);
      return item;
    }));
    this.emptyNote.hidden = names.length > 0;
  }

  showStorageNote() {
    this.doc.getElementById('storage-note').hidden = false;
  }
}

function downloadFile(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// Starts the game: `createModule` is the factory of the game's wasm module.
function startEstranzo(createModule) {
  const area = document.getElementById('screen');
  const term = createScreen(document.getElementById('terminal'));
  window.term = term;
  const refit = () => fitFont(term, area);
  refit();
  window.addEventListener('resize', refit);
  area.addEventListener('mousedown', () => setTimeout(() => term.focus(), 0));

  // Once xterm.js has shown all it was given: "waiting" while the game waits for
  // a key, "over" when the game has ended; "running" otherwise.
  let pendingWrites = 0;
  let over = false;
  const showState = () => {
    const settled = pendingWrites === 0;
    document.body.dataset.game = !settled ? 'running' : over ? 'over' : input.idle() ? 'waiting' : 'running';
  };
  const input = new InputQueue(showState);
  const encoder = new TextEncoder();
  term.onData((data) => input.push(encoder.encode(data)));
  term.onBinary((data) => input.push(Array.from(data, (ch) => ch.charCodeAt(0))));

  const panel = new Panel(document);
  const gameOver = document.getElementById('game-over');
  const newGame = document.getElementById('new-game');
  const module = {};
  const saved = new SavedGames(module, panel);

  panel.onDownload = (name) => {
    downloadFile(name, saved.bytes(name));
    term.focus();
  };
  document.getElementById('upload').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    if (saved.exists(file.name) && !confirm('Hra „' + file.name + '“ už je uložena. Nahradit ji?')) return;
    try {
      await saved.add(file.name, new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      panel.showStorageNote();
    }
    term.focus();
  });

  module.page = {
    write: (bytes) => {
      ++pendingWrites;
      showState();
      term.write(bytes, () => {
        --pendingWrites;
        showState();
      });
    },
    takeInput: (capacity) => input.take(capacity),
    waitForInput: (timeoutMs) => input.wait(timeoutMs),
    mountSavedGames: (folder) => saved.mount(folder),
    syncSavedGames: () => saved.writeThrough(),
    waitForNewGame: () => new Promise((resolve) => {
      over = true;
      showState();
      input.accepting = false;
      gameOver.hidden = false;
      newGame.focus();
      newGame.addEventListener('click', () => {
        gameOver.hidden = true;
        input.clear();
        input.accepting = true;
        term.reset();
        term.focus();
        over = false;
        showState();
        resolve();
      }, { once: true });
    }),
  };
  term.focus();
  createModule(module);
}
