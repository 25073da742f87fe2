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

// IndexedDB, as promises that settle only when a transaction has committed or
// failed: a save is reported only once it is kept.
const DATABASE = 'estranzo';
const STORE = 'saved-games';

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('the saved games are open in an older page'));
  });
}

function transaction(db, mode, work) {
  return new Promise((resolve, reject) => {
    let tx;
    let result;
    try {
      tx = db.transaction(STORE, mode);
      result = work(tx.objectStore(STORE));
    } catch (e) {
      reject(e);
      return;
    }
    tx.oncomplete = () => resolve(result);
    tx.onabort = () => reject(tx.error ?? new Error('transaction aborted'));
  });
}

// The saved games: a folder of the game's in-memory file system, copied from
// IndexedDB at the start and written back, all of it, on every fsync in it.
// Only files this page has seen go away from IndexedDB when they go from the
// folder, so a game another open tab saved meanwhile is not lost.
class SavedGames {
  constructor(module, panel) {
    this.module = module;
    this.panel = panel;
    this.folder = null;
    this.db = null;
    this.known = new Set();
    this.chain = Promise.resolve();
  }

  async open(folder) {
    const FS = this.module.FS;
    this.folder = folder;
    FS.mkdir(folder);
    try {
      this.db = await openDatabase();
      const saved = await transaction(this.db, 'readonly', (store) => ({ names: store.getAllKeys(), files: store.getAll() }));
      saved.names.result.forEach((name, i) => FS.writeFile(this.path(name), saved.files.result[i]));
      this.known = new Set(saved.names.result);
    } catch (e) {
      this.db = null;
      this.panel.showStorageNote();
    }
    this.panel.list(this.names());
  }

  // The folder as it is now, into IndexedDB; one sync after another.
  sync() {
    const run = this.chain.then(() => {
      if (!this.db) throw new Error('the browser keeps no saved games');
      const files = new Map(this.files().map((name) => [name, this.bytes(name)]));
      const gone = [...this.known].filter((name) => !files.has(name));
      return transaction(this.db, 'readwrite', (store) => {
        for (const [name, bytes] of files) store.put(bytes, name);
        for (const name of gone) store.delete(name);
      }).then(() => {
        this.known = new Set(files.keys());
      });
    });
    this.chain = run.catch(() => {});
    return run;
  }

  // The game's fsync: only what is in the folder is kept, so an fsync of a
  // file elsewhere fails, and with it the save.
  async writeThrough(path) {
    try {
      if (path !== this.folder && !path.startsWith(this.folder + '/')) throw new Error(`${path} is not kept`);
      await this.sync();
    } finally {
      this.panel.list(this.names());
    }
  }

  // Every regular file of the folder.
  files() {
    const FS = this.module.FS;
    if (!this.folder) return [];
    return FS.readdir(this.folder)
      .filter((name) => name !== '.' && name !== '..' && FS.isFile(FS.stat(this.path(name)).mode))
      .sort();
  }

  // The ones the panel shows: dot files (a save's temporary file) are hidden, as ls hides them.
  names() {
    return this.files().filter((name) => !name.startsWith('.'));
  }

  path(name) {
    return this.folder + '/' + name;
  }

  bytes(name) {
    return this.module.FS.readFile(this.path(name));
  }

  exists(name) {
    return this.files().includes(name);
  }

  // An uploaded file: kept, or the folder stays as it was.
  async add(name, bytes) {
    const FS = this.module.FS;
    const old = this.exists(name) ? this.bytes(name) : null;
    FS.writeFile(this.path(name), bytes);
    try {
      await this.writeThrough(this.folder);
    } catch (e) {
      if (old) FS.writeFile(this.path(name), old);
      else FS.unlink(this.path(name));
      this.panel.list(this.names());
      throw e;
    }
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
    openSavedGames: (folder) => saved.open(folder),
    syncSavedGames: (path) => saved.writeThrough(path),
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
  // A module that cannot load or that aborts leaves a line on the screen, not a blank page.
  const showFailure = (what) => {
    const line = `estranzo: nečekaná chyba: ${what}`.slice(0, term.cols - 1);
    term.write(`\x1b[0m\x1b[25;1H\x1b[2K${line}`);
  };
  module.onAbort = showFailure;
  term.focus();
  createModule(module).catch(showFailure);
}
