// What the browser tests share: the page of the built site in a tab of any
// engine (engines/), read through xterm.js's buffer, and the real terminal
// program in tmux, so that both can be given the same keys and their screens
// compared.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { findChromium } from './harness-lookup.mjs';
import { PlaywrightTab, launchChromium, newTab } from './engines/chromium.mjs';
import { sleep } from './engines/tab.mjs';

export { findChromium };
export const launchBrowser = launchChromium;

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

const XTERM_DEADLINE_NOTE = /^task queue exceeded allotted deadline by \d+ms$/;

// The game's page in a tab, with what it said on the console and where it
// asked to go. `page` is Playwright's page in Chromium, for the tests that
// need Chromium's own means; undefined in the other engines.
export class GamePage {
  // `context`: a Playwright context, or an engine's (engines/index.mjs).
  static async open(context, url) {
    const game = new GamePage(await newTab(context), url);
    await game.load(() => game.tab.goto(url));
    return game;
  }

  // `tab`: an engine's tab, or a Playwright page.
  constructor(tab, url) {
    this.tab = typeof tab.keyboard === 'object' && typeof tab.goto === 'function' ? new PlaywrightTab(tab) : tab;
    if (url) this.tab.origin = new URL(url).origin;
    this.page = this.tab.page;
    this.url = url;
  }

  // Warnings and errors on the console; null where the engine tells none.
  // xterm.js's idle task queue warns when a task ran past its idle deadline:
  // that says how busy the machine was, not that the page is wrong.
  get consoleErrors() {
    return this.tab.messages?.filter((message) => !XTERM_DEADLINE_NOTE.test(message)) ?? null;
  }

  get foreignRequests() {
    return this.tab.foreignRequests;
  }

  async load(navigate) {
    await navigate();
    await this.settled();
  }

  reload() {
    return this.load(() => this.tab.reload());
  }

  // Waits until the game waits for a key (or has ended) and xterm.js shows all it was sent.
  async settled(state = ['waiting', 'over']) {
    await this.tab.waitFor((states) => states.includes(document.body.dataset.game), state);
  }

  state() {
    return this.tab.evaluate(() => document.body.dataset.game);
  }

  async press(keys) {
    for (const key of eachKey(keys)) {
      await this.send(key);
      await this.settled();
    }
  }

  send(key) {
    return key.text ? this.tab.type(key.text) : this.tab.press(key.page);
  }

  // The 25 rows as text, trailing blanks removed.
  rows() {
    return this.tab.evaluate(() => {
      const buffer = window.term.buffer.active;
      return Array.from({ length: window.term.rows }, (_, i) => buffer.getLine(i).translateToString(true).trimEnd());
    });
  }

  // One cell (1-based, as the game counts): its character and its palette colours.
  cell(row, column) {
    return this.tab.evaluate(([r, c]) => {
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
    return this.tab.evaluate(async () => {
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
    await this.tab.evaluate(() => {
      window.bellsSeen = 0;
      new MutationObserver(() => {
        if (document.getElementById('terminal').classList.contains('bell')) ++window.bellsSeen;
      }).observe(document.getElementById('terminal'), { attributes: true, attributeFilter: ['class'] });
    });
    await action();
    await sleep(50);
    return this.tab.evaluate(() => window.bellsSeen);
  }

  // The games the panel lists, once it has read the store (it says it is busy until then).
  async savedGames() {
    await this.tab.waitFor(() => !document.getElementById('saved-games').hasAttribute('aria-busy'));
    return this.tab.evaluate(() => Array.from(document.querySelectorAll('#saved-games .name'), (name) => name.textContent));
  }

  // Whether the element is there and shown.
  isVisible(selector) {
    return this.tab.evaluate((s) => {
      const element = document.querySelector(s);
      return Boolean(element && element.getClientRects().length && getComputedStyle(element).visibility !== 'hidden');
    }, selector);
  }

  click(selector) {
    return this.tab.click(selector);
  }

  // The bytes the panel's download of `name` gives.
  async download(name) {
    const file = await this.tab.download(downloadButton(await this.savedGames(), name));
    assert.equal(file.name, name);
    return file.bytes;
  }

  async upload(name, bytes) {
    await this.tab.upload('#upload', name, bytes);
    await this.tab.waitFor((n) => Array.from(document.querySelectorAll('#saved-games .name')).some((e) => e.textContent.includes(n)), name);
  }

  cursor() {
    return this.tab.evaluate(() => ({ row: window.term.buffer.active.cursorY + 1, column: window.term.buffer.active.cursorX + 1 }));
  }
}

// Nothing on the console, where the engine tells what is there.
export function assertQuiet(page) {
  if (page.consoleErrors !== null) assert.deepEqual(page.consoleErrors, [], 'the console');
}

// The selector of the panel's download button for the game `name` among those listed.
export function downloadButton(listed, name) {
  const index = listed.indexOf(name);
  assert.ok(index >= 0, `${name} is listed: ${JSON.stringify(listed)}`);
  return `#saved-games li:nth-child(${index + 1}) button.download`;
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
    await page.send(key);
    await page.settled();
    terminal.sendKey(key);
    const rows = await page.rows();
    assert.deepEqual(await terminal.waitForRows(rows), rows, `after ${key.text ?? key.page}`);
  }
}
