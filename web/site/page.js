// The page around the game: the saved games' store and panel first, live while
// the rest loads; then xterm.js as the 80 x 25 screen, the input queue the
// game's terminal reads, and the game's wasm module. The game's own presenter
// and key decoder do all the drawing and decoding; nothing here knows its rules.
import { downloadFile } from './download.js';
import { GameEnd } from './game_end.js';
import { InputQueue } from './input_queue.js';
import { attachKeys, LEAVE_KEY } from './keys.js';
import { Panel } from './panel.js';
import { SavedGames } from './saved_games.js';
import { createScreen, fittingFontSize, fontFitter } from './screen.js';
import { openStore } from './store.js';
import { loadTerminal, shapeScreenArea } from './reach.js';

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${src} did not load`));
    document.head.append(script);
  });
}

// F6 moves the focus between the screen and the panel: to the panel itself,
// so that Tab goes on to its first control, or, once a game is over, to "Nová hra".
function focusPanel() {
  const newGame = document.getElementById('new-game');
  if (newGame.offsetParent !== null) newGame.focus();
  else document.getElementById('panel').focus();
}

// The game's module once it has loaded, for the reader that checks a game
// from outside (incoming_game.js); rejected when it cannot load.
let moduleLoaded;
const game = new Promise((resolve, reject) => { moduleLoaded = { resolve, reject }; });
game.catch(() => {});

let panel;
const store = openStore(() => panel.refresh());
panel = new Panel(document, store, () => window.term?.focus(), game);
panel.ready();

// A game that came in the address (share_link.js) is offered in the panel, also
// when the page is already open; the offer's module comes only with such an address.
const offerLinkedGame = () => {
  if (!location.hash.includes('game')) return;
  import('./link_offer.js').then((offer) => offer.offerGameFromAddress({
    doc: document,
    win: window,
    store,
    game,
    offers: document.getElementById('link-offers'),
    stored: () => panel.gameStored(),
    afterAction: () => window.term?.focus(),
  }));
};
offerLinkedGame();
window.addEventListener('hashchange', offerLinkedGame);

// A game changed since it was last saved or loaded is not closed without a question.
let unsaved = false;
window.addEventListener('beforeunload', (event) => {
  if (!unsaved) return;
  event.preventDefault();
  event.returnValue = '';
});

// xterm.js's and the tools' styles come with the scripts: the page's first
// paint (the panel, the loading note) needs neither.
function loadStyle(href) {
  return new Promise((resolve, reject) => {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = href;
    link.onload = resolve;
    link.onerror = () => reject(new Error(`${href} did not load`));
    document.head.append(link);
  });
}

// Each step of the start is a task of its own, none long enough to hold up a
// key: the font is measured for the screen's area (its final layout is in
// the first paint, keypad and all) while xterm.js and the module load.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
const loaded = Promise.all([loadTerminal(), loadScript('estranzo.js'), loadStyle('xterm.css'), loadStyle('controls.css')]);
loaded.catch(moduleLoaded.reject);
const area = document.getElementById('screen');
const attachScreen = shapeScreenArea();
await nextTask();
const measured = fittingFontSize(area);
await loaded;
await nextTask();
const term = await createScreen(document.getElementById('terminal'), measured ?? 16, nextTask);
document.getElementById('screen-loading').hidden = true;
window.term = term;
await nextTask();
const refit = fontFitter(term, area, measured);
refit();
window.addEventListener('resize', refit);
area.addEventListener('mousedown', () => setTimeout(() => term.focus(), 0));
document.getElementById('panel').addEventListener('keydown', (event) => {
  if (event.key === LEAVE_KEY && !event.ctrlKey && !event.altKey && !event.metaKey) {
    event.preventDefault();
    term.focus();
  }
});

// Once xterm.js has shown all it was given: "waiting" while the game waits for
// a key, "over" when the game has ended; "running" otherwise.
let pendingWrites = 0;
const showState = () => {
  const settled = pendingWrites === 0;
  document.body.dataset.game = !settled ? 'running' : end.over ? 'over' : input.idle() ? 'waiting' : 'running';
};
const write = (bytes) => {
  ++pendingWrites;
  showState();
  term.write(bytes, () => {
    --pendingWrites;
    showState();
  });
};
const input = new InputQueue(showState);
const end = new GameEnd(write, document.getElementById('game-over'), document.getElementById('new-game'));
const encoder = new TextEncoder();
term.onData((data) => input.push(encoder.encode(data)));
term.onBinary((data) => input.push(Array.from(data, (ch) => ch.charCodeAt(0))));
attachKeys(term, { leave: focusPanel, overKey: (event, action) => end.key(event, action) });

const saved = new SavedGames(store, {
  stored: (name, bytes, kept) => {
    panel.storageWorks();
    panel.gameStored();
    // Nothing keeps it here: the player gets the file.
    if (!kept.keepsGames) downloadFile(name, bytes);
  },
  failed: (name, bytes, code) => panel.saveFailed(name, bytes, code),
});

const module = {};
module.page = {
  write,
  takeInput: (capacity) => input.take(capacity),
  waitForInput: (timeoutMs) => input.wait(timeoutMs),
  openSavedGames: (folder) => saved.attach(module.FS, folder),
  savedGames: saved,
  storedGameLength: () => saved.peekTraffic(),
  takeStoredGame: () => saved.takeTraffic(),
  showUnsavedChanges: (changed) => {
    unsaved = changed;
  },
  waitForNewGame: async () => {
    input.accepting = false;
    const asked = end.wait();
    showState();
    await asked;
    input.clear();
    input.accepting = true;
    term.reset();
    term.focus();
    showState();
  },
};
// A module that cannot load or that aborts leaves a line on the screen, not a blank page.
const showFailure = (what) => {
  const line = `estranzo: nečekaná chyba: ${what}`.slice(0, term.cols - 1);
  term.write(`\x1b[0m\x1b[25;1H\x1b[2K${line}`);
};
module.onAbort = showFailure;
term.focus();
createEstranzo(module).then(moduleLoaded.resolve, (e) => {
  moduleLoaded.reject(e);
  showFailure(e);
});
attachScreen(term);
