// WebKitGTK through its WebDriver (Debian's webkit2gtk-driver), which drives
// MiniBrowser in a window on an Xvfb display of its own. Each context is a
// session, a MiniBrowser of its own whose storage goes with it; a reload
// within it keeps the storage. WebDriver's classic protocol tells nothing of
// the console, so `messages` is null here.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { findMiniBrowser, findWebKitDriver } from '../harness-lookup.mjs';
import { startDisplay } from './display.mjs';
import { Session, startDriver } from './webdriver.mjs';
import { pollingSource, splitKey } from './tab.mjs';


// WebDriver's code points for the keys the tests press.
const KEYS = {
  Enter: '\uE007',
  Tab: '\uE004',
  Escape: '\uE00C',
  Backspace: '\uE003',
  Delete: '\uE017',
  Insert: '\uE016',
  Home: '\uE011',
  End: '\uE010',
  ArrowLeft: '\uE012',
  ArrowRight: '\uE014',
  Control: '\uE009',
  Shift: '\uE008',
  Alt: '\uE00A',
  F1: '\uE031',
  F2: '\uE032',
  F6: '\uE036',
};

// A driver of its own for each context: WebKitWebDriver holds one session at a time.
export async function launchWebKit() {
  const display = await startDisplay();
  const files = mkdtempSync(join(tmpdir(), 'estranzo-webkit-'));
  const capabilities = {
    'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] },
    timeouts: { script: 30000, pageLoad: 60000, implicit: 0 },
  };
  const open = new Set();
  return {
    async newContext() {
      const driver = await startDriver(findWebKitDriver(), display.env);
      let session;
      try {
        session = await Session.create(driver.base, capabilities);
        await session.send('POST', '/window/rect', { width: 1280, height: 800 });
      } catch (error) {
        driver.close();
        throw error;
      }
      let tab = null;
      const context = {
        async newTab() {
          if (tab) throw new Error('WebKit: one tab per context (a session is one window here)');
          tab = new WebKitTab(session, files);
          return tab;
        },
        async close() {
          open.delete(context);
          await session.close().catch(() => {});
          driver.close();
        },
      };
      open.add(context);
      return context;
    },
    async close() {
      for (const context of open) await context.close();
      display.close();
      rmSync(files, { recursive: true, force: true });
    },
  };
}

class WebKitTab {
  constructor(session, files) {
    this.session = session;
    this.files = files;
    this.messages = null;
    this.foreignRequests = null;
  }

  goto(url) {
    return this.session.send('POST', '/url', { url });
  }

  reload() {
    return this.session.send('POST', '/refresh', {});
  }

  evaluate(fn, arg) {
    return this.session.execute(fn, arg ?? null);
  }

  async waitFor(fn, arg) {
    await this.session.execute(pollingSource(fn), arg ?? null);
  }

  press(name) {
    const { modifiers, key } = splitKey(name);
    const code = (k) => {
      if (KEYS[k]) return KEYS[k];
      if ([...k].length === 1) return k;
      throw new Error(`WebKit: no WebDriver code for the key ${k}`);
    };
    return this.session.keys([
      ...modifiers.map((m) => ({ type: 'keyDown', value: code(m) })),
      { type: 'keyDown', value: code(key) },
      { type: 'keyUp', value: code(key) },
      ...modifiers.reverse().map((m) => ({ type: 'keyUp', value: code(m) })),
    ]);
  }

  type(text) {
    return this.session.keys([...text].flatMap((ch) => [{ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch }]));
  }

  async click(selector) {
    await this.session.send('POST', `/element/${await this.session.element(selector)}/click`, {});
  }

  // WebDriver chooses a file by typing its path into the <input type=file>.
  async upload(selector, name, bytes) {
    const folder = mkdtempSync(join(this.files, 'upload-'));
    writeFileSync(join(folder, name), bytes);
    await this.session.send('POST', `/element/${await this.session.element(selector)}/value`, { text: join(folder, name) });
  }

  close() {
    return this.session.close();
  }
}
