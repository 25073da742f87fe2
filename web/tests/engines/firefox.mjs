// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi (no
// geckodriver), in a window on an Xvfb display of its own: headless Firefox
// gives a page no WebGL and never the focus, so neither could be tested there.
// Its focus is the real one (Puppeteer's focusmanager.testmode is off), so a
// pop-up of Firefox's own takes the keyboard as it does for a player;
// `desktop` types and clicks through the X server, as a player would.
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import puppeteer from 'puppeteer-core';

import { findFirefox } from '../harness-lookup.mjs';
import { startDisplay } from './display.mjs';
import { sleep, splitKey } from './tab.mjs';


// Lines Firefox writes for the page's console (devtools.console.stdout.content)
// that BiDi does not pass on: the engine's own warnings, as WebGL's.
const ENGINE_NOTE = /^JavaScript (warning|error): (\S+?), line \d+: (.*)$/;

export async function launchFirefox() {
  const display = await startDisplay();
  const files = mkdtempSync(join(tmpdir(), 'estranzo-firefox-'));
  const downloads = join(files, 'downloads');
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: findFirefox(),
      headless: false,
      env: display.env,
      args: ['--width=1400', '--height=950'],
      defaultViewport: { width: 1280, height: 720 },
      extraPrefsFirefox: {
        'focusmanager.testmode': false,
        'devtools.console.stdout.content': true,
        // Downloads go to a folder of the test's, without asking; the
        // downloads panel still opens as Firefox's defaults have it.
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
      },
    });
  } catch (error) {
    display.close();
    throw error;
  }
  const tabs = new Set();
  // Its content processes write them to its error output, the parent to its output.
  for (const stream of [browser.process().stdout, browser.process().stderr]) {
    let pending = '';
    stream.on('data', (data) => {
      const lines = (pending + data).split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const note = ENGINE_NOTE.exec(line);
        if (!note) continue;
        for (const tab of tabs) if (note[2].includes(tab.origin + '/')) tab.messages.push(note[3]);
      }
    });
  }
  return {
    async newContext() {
      const context = await browser.createBrowserContext();
      return {
        async newTab() {
          const tab = new FirefoxTab(await context.newPage(), { display, downloads, files, tabs });
          tabs.add(tab);
          return tab;
        },
        close: () => context.close(),
      };
    },
    async close() {
      await browser.close();
      display.close();
      rmSync(files, { recursive: true, force: true });
    },
  };
}

class FirefoxTab {
  constructor(page, { display, downloads, files, tabs }) {
    this.page = page;
    this.display = display;
    this.downloads = downloads;
    this.files = files;
    this.tabs = tabs;
    this.messages = [];
    this.foreignRequests = [];
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warn') this.messages.push(message.text());
    });
    page.on('pageerror', (error) => this.messages.push(error.message ?? String(error)));
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(this.origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) this.foreignRequests.push(url);
    });
  }

  async goto(url) {
    this.origin = new URL(url).origin;
    await this.page.goto(url);
  }

  async reload() {
    await this.page.reload();
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  async waitFor(fn, arg) {
    await this.page.waitForFunction(fn, { polling: 10, timeout: 30000 }, arg);
  }

  async press(name) {
    const { modifiers, key } = splitKey(name);
    for (const modifier of modifiers) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of modifiers.reverse()) await this.page.keyboard.up(modifier);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async click(selector) {
    await this.page.click(selector);
  }

  // The next file to appear whole in the downloads folder: Firefox makes the
  // file empty, writes a .part beside it and then moves that over it.
  async download(selector, click = () => this.click(selector)) {
    const before = new Set(this.downloadedFiles());
    await click();
    const end = Date.now() + 10000;
    let last = null;
    for (;;) {
      const files = this.downloadedFiles();
      const name = files.find((file) => !before.has(file) && !file.endsWith('.part'));
      const size = name && !files.includes(`${name}.part`) ? statSync(join(this.downloads, name)).size : 0;
      if (size > 0 && last === `${name}:${size}`) return { name, bytes: readFileSync(join(this.downloads, name)) };
      last = `${name}:${size}`;
      if (Date.now() > end) throw new Error(`no download in 10 s after a click on ${selector}`);
      await sleep(50);
    }
  }

  downloadedFiles() {
    try {
      return readdirSync(this.downloads).filter((name) => statSync(join(this.downloads, name)).isFile());
    } catch {
      return [];
    }
  }

  async upload(selector, name, bytes) {
    const folder = mkdtempSync(join(this.files, 'upload-'));
    writeFileSync(join(folder, name), bytes);
    const input = await this.page.$(selector);
    await input.uploadFile(join(folder, name));
  }

  // Through the X server, to Firefox's window: the keys and clicks a player makes.
  get desktop() {
    const windowId = async () => (await this.display.xdotool('search', '--onlyvisible', '--class', 'firefox')).split('\n')[0];
    const screenPoint = (selector) => this.page.evaluate((s) => {
      const box = document.querySelector(s).getBoundingClientRect();
      return [Math.round(window.mozInnerScreenX + box.x + box.width / 2), Math.round(window.mozInnerScreenY + box.y + box.height / 2)];
    }, selector);
    return {
      // The window gets the X focus and the pointer rests on the screen.
      focus: async () => {
        const id = await windowId();
        await this.display.xdotool('windowfocus', '--sync', id);
        const [x, y] = await screenPoint('#terminal');
        await this.display.xdotool('mousemove', '--sync', String(x), String(y));
      },
      click: async (selector) => {
        const [x, y] = await screenPoint(selector);
        await this.display.xdotool('mousemove', '--sync', String(x), String(y));
        await this.display.xdotool('click', '1');
      },
      // Keys by X keysym name ('Return', 'Escape', '5').
      key: (...keysyms) => this.display.xdotool('key', '--delay', '30', ...keysyms),
    };
  }

  async close() {
    this.tabs.delete(this);
    await this.page.close();
  }
}
