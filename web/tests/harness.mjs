// What the browser tests share: Chromium launched headless through
// playwright-core, the page of the built site read through xterm.js's buffer,
// and the real terminal program in tmux, so that both can be given the same
// keys and their screens compared.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

import { findChromium } from './harness-lookup.mjs';

export { findChromium };

// Quiet: no update checks, sync, translation or other traffic of its own.
const QUIET_ARGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-domain-reliability',
  '--disable-sync',
  '--disable-client-side-phishing-detection',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--metrics-recording-only',
  '--no-first-run',
  '--no-default-browser-check',
];

export function launchBrowser() {
  const args = [...QUIET_ARGS];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), args });
}

// Chromium's software GL reports its own slow paths as console warnings
// ("GPU stall due to ReadPixels" when WebGL uploads a canvas): the driver's
// notes, not the page's.
function isGpuDriverNote(message) {
  return message.type() === 'warning' && /^\[\.WebGL-[0-9a-fx]+\]GL Driver Message \([^)]*Performance/.test(message.text());
}

// Keys by the name Playwright gives them, with tmux's name for the same key.
const NAMED_KEYS = {
  Enter: 'Enter',
  Tab: 'Tab',
  Escape: 'Escape',
  Backspace: 'BSpace',
  Delete: 'DC',
  Insert: 'IC',
  Home: 'Home',
  End: 'End',
  ArrowLeft: 'Left',
  ArrowRight: 'Right',
  'Control+ArrowLeft': 'C-Left',
  'Control+ArrowRight': 'C-Right',
  'Control+End': 'C-End',
  'Control+c': 'C-c',
  'Control+z': 'C-z',
  F1: 'F1',
  F2: 'F2',
};

// A list of keys: each a name above or text typed a character at a time.
export function* eachKey(keys) {
  for (const entry of keys) {
    if (entry in NAMED_KEYS) yield { page: entry, tmux: NAMED_KEYS[entry] };
    else for (const ch of entry) yield { text: ch };
  }
}

// The game's page, with what it said on the console and where it asked to go.
export class GamePage {
  static async open(context, url) {
    const page = await context.newPage();
    const game = new GamePage(page, url);
    await game.load(() => page.goto(url));
    return game;
  }

  constructor(page, url) {
    this.page = page;
    this.origin = new URL(url).origin;
    this.consoleErrors = [];
    this.foreignRequests = [];
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') {
        if (!isGpuDriverNote(message)) this.consoleErrors.push(message.text());
      }
    });
    page.on('pageerror', (error) => this.consoleErrors.push(error.message));
    page.on('requestfailed', (request) => this.consoleErrors.push(`failed: ${request.url()}`));
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(this.origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) {
        this.foreignRequests.push(url);
      }
    });
  }

  async load(navigate) {
    await navigate();
    await this.settled();
  }

  reload() {
    return this.load(() => this.page.reload());
  }

  // Waits until the game waits for a key (or has ended) and xterm.js shows all it was sent.
  async settled(state = ['waiting', 'over']) {
    await this.page.waitForFunction((states) => states.includes(document.body.dataset.game), state, { polling: 10 });
  }

  state() {
    return this.page.evaluate(() => document.body.dataset.game);
  }

  async press(keys) {
    for (const key of eachKey(keys)) {
      if (key.text) await this.page.keyboard.type(key.text);
      else await this.page.keyboard.press(key.page);
      await this.settled();
    }
  }

  // The 25 rows as text, trailing blanks removed.
  rows() {
    return this.page.evaluate(() => {
      const buffer = window.term.buffer.active;
      return Array.from({ length: window.term.rows }, (_, i) => buffer.getLine(i).translateToString(true).trimEnd());
    });
  }

  // One cell (1-based, as the game counts): its character and its palette colours.
  cell(row, column) {
    return this.page.evaluate(([r, c]) => {
      const cell = window.term.buffer.active.getLine(r - 1).getCell(c - 1);
      return {
        ch: cell.getChars(),
        fg: cell.isFgPalette() ? cell.getFgColor() : null,
        bg: cell.isBgPalette() ? cell.getBgColor() : cell.isBgDefault() ? 'default' : null,
      };
    }, [row, column]);
  }

  // The shape xterm.js draws the cursor in: 'underline', 'block' or 'bar'.
  cursorShape() {
    return this.page.evaluate(async () => {
      // xterm.js draws at the next animation frame.
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      // WebGL draws it into its canvas, by the shape the last escape sequence set.
      if (document.body.dataset.renderer === 'webgl') {
        return window.term._core.coreService.decPrivateModes.cursorStyle ?? window.term.options.cursorStyle;
      }
      const cursor = document.querySelector('.xterm-rows .xterm-cursor');
      const shape = cursor && [...cursor.classList].find((name) => name.startsWith('xterm-cursor-') && name !== 'xterm-cursor-blink');
      return shape ? shape.slice('xterm-cursor-'.length) : null;
    });
  }

  // How many times the screen flashed for the bell while `action` ran.
  async countBells(action) {
    await this.page.evaluate(() => {
      window.bellsSeen = 0;
      new MutationObserver(() => {
        if (document.getElementById('terminal').classList.contains('bell')) ++window.bellsSeen;
      }).observe(document.getElementById('terminal'), { attributes: true, attributeFilter: ['class'] });
    });
    await action();
    await this.page.waitForTimeout(50);
    return this.page.evaluate(() => window.bellsSeen);
  }

  // Once the panel has first listed the store: a page loaded from the offline
  // copy can show the game's first screen before that.
  async savedGames() {
    await this.page.locator('#saved-games:not([aria-busy])').waitFor({ state: 'attached' });
    return this.page.locator('#saved-games .name').allTextContents();
  }

  // The bytes the panel's download of `name` gives.
  async download(name) {
    const [download] = await Promise.all([
      this.page.waitForEvent('download'),
      this.page.locator('#saved-games li', { hasText: name }).locator('button.download').click(),
    ]);
    assert.equal(download.suggestedFilename(), name);
    return readFileSync(await download.path());
  }

  async upload(name, bytes) {
    await this.page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: bytes });
    await this.page.locator('#saved-games .name', { hasText: name }).waitFor();
  }

  cursor() {
    return this.page.evaluate(() => ({ row: window.term.buffer.active.cursorY + 1, column: window.term.buffer.active.cursorX + 1 }));
  }
}

// The terminal version in its own tmux server, 80 x 25, in a fresh folder.
export class TerminalGame {
  constructor(binary) {
    this.folder = mkdtempSync(join(tmpdir(), 'estranzo-web-test-'));
    this.socket = `estranzo-web-${process.pid}-${Math.random().toString(36).slice(2)}`;
    this.tmux('new-session', '-d', '-x', '80', '-y', '25', '-c', this.folder,
      `env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color '${binary}'`);
    // The last screen stays readable after the game ends.
    this.tmux('set-option', '-g', 'remain-on-exit', 'on');
  }

  // Sends keys in one burst; safe only while the game waits, when they all
  // arrive within one wait as fast typing would.
  sendKeys(keys) {
    for (const key of eachKey(keys)) this.sendKey(key);
  }

  tmux(...args) {
    return execFileSync('tmux', ['-L', this.socket, '-f', '/dev/null', ...args], { encoding: 'utf8' });
  }

  sendKey(key) {
    if (key.text) this.tmux('send-keys', '-l', key.text);
    else this.tmux('send-keys', key.tmux);
  }

  rows() {
    const lines = this.tmux('capture-pane', '-p').split('\n').slice(0, 25).map((line) => line.trimEnd());
    while (lines.length < 25) lines.push('');
    return lines;
  }

  // Polls until the pane's first `count` rows are those of `rows`; returns what it showed last.
  async waitForRows(rows, timeoutMs = 5000, count = 25) {
    const wanted = JSON.stringify(rows.slice(0, count));
    return this.waitFor((shown) => JSON.stringify(shown.slice(0, count)) === wanted, timeoutMs);
  }

  async waitForRowContaining(text, timeoutMs = 5000) {
    const shown = await this.waitFor((rows) => rows.some((row) => row.includes(text)), timeoutMs);
    assert.ok(shown.some((row) => row.includes(text)), `the terminal shows ${JSON.stringify(text)}:\n${shown.join('\n')}`);
  }

  async waitFor(done, timeoutMs) {
    const end = Date.now() + timeoutMs;
    let shown = this.rows();
    while (!done(shown) && Date.now() < end) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      shown = this.rows();
    }
    return shown;
  }

  close() {
    try {
      this.tmux('kill-server');
    } catch {
      // already gone with its last pane
    }
  }
}

// Gives both the same keys, one at a time: each goes to the terminal once the
// page has settled, and the terminal must then show what the page shows.
export async function pressBoth(page, terminal, keys, assert) {
  for (const key of eachKey(keys)) {
    if (key.text) await page.page.keyboard.type(key.text);
    else await page.page.keyboard.press(key.page);
    await page.settled();
    terminal.sendKey(key);
    const rows = await page.rows();
    assert.deepEqual(await terminal.waitForRows(rows), rows, `after ${key.text ?? key.page}`);
  }
}
