// What each browser test file sets up: the built site served, one browser,
// pages in fresh contexts, terminal programs to compare with, and the game's
// keys and texts the files share. ESTRANZO_SITE is the site folder,
// ESTRANZO_BINARY the terminal program; the browser is Chromium unless the
// file asks for another engine (engines/index.mjs).
import assert from 'node:assert/strict';
import { after, afterEach, before } from 'node:test';

import { ENGINES } from './engines/index.mjs';
import { GamePage, TerminalGame } from './harness.mjs';
import { missingFor } from './harness-lookup.mjs';
import { serveSite } from './static_server.mjs';

export const SITE = process.env.ESTRANZO_SITE;
export const BINARY = process.env.ESTRANZO_BINARY;

export const PRESS_KEY = ' Stiskněte nějakou klávesu...';
export const MENU_TITLE = ' RIDIZA ESTRANZO SIMULÁTOR - hlavní menu';
export const MENU_PROMPT = ' Zadejte vaši volbu číslem (1-10): ';
export const TITLE_ROW = '     * Ridiza  E S T R A N Z O * verze 1.0';
export const SAVED = ' Vaše pozice byla úspěšně uložena.';
export const SAVE_FAILED = ' Chyba při ukládání! Pozice není správně uložena!';
export const LOADED = ' Vaše pozice byla úspěšně otevřena.';
export const LOAD_FAILED = ' Chyba při otevírání! Pozice není správně otevřena!';

// From the main menu: a purchase (entry 1, item), closed with F1 (a key that types nothing).
export const buy = (item) => ['1', 'Enter', String(item), 'Enter', 'F1'];
export const hire = (job) => ['3', 'Enter', String(job), 'Enter', 'F1'];
export const save = (name) => ['8', 'Enter', name, 'Enter'];
export const load = (name) => ['9', 'Enter', name, 'Enter'];
export const RING = 1;
export const TENT = 2;
export const CARAVAN = 3;
export const TRAINED_HORSE = 4;
export const ARTIST = 1;
export const TRAINER = 2;

export async function expectRow(page, row, text) {
  assert.equal((await page.rows())[row - 1], text, `row ${row}`);
}

// The suite of one test file, in `engine`; its pages and terminals go with it.
// In Chromium each test's contexts stay until the file ends, as Playwright
// keeps them cheaply; elsewhere each is closed after its test (a WebKit
// context is a browser process of its own).
export function useSite({ engine = 'chromium' } = {}) {
  const suite = { engine, site: null, browser: null };
  const terminals = [];
  const contexts = [];
  before(async () => {
    assert.ok(SITE, 'ESTRANZO_SITE names the built site');
    assert.ok(BINARY, 'ESTRANZO_BINARY names the terminal program');
    const missing = missingFor(engine);
    assert.deepEqual(missing, [], `${engine} needs ${missing.join(' and ')}`);
    suite.site = await serveSite(SITE);
    suite.browser = await ENGINES[engine].launch();
  });
  afterEach(async () => {
    if (engine === 'chromium') return;
    for (const context of contexts.splice(0)) await context.close().catch(() => {});
  });
  after(async () => {
    for (const terminal of terminals) terminal.close();
    await suite.browser?.close();
    await suite.site?.close();
  });
  // The features a test needs beyond every tab's: its options, skipping it where the engine lacks one.
  suite.needs = (...features) => {
    const lacking = features.filter((feature) => !ENGINES[engine].features.has(feature));
    return { skip: lacking.length ? `${engine} here: no ${lacking.join(', ')}` : false };
  };
  suite.newContext = async (options = {}) => {
    const context = engine === 'chromium'
      ? await suite.browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true, ...options })
      : await suite.browser.newContext();
    contexts.push(context);
    return context;
  };
  suite.openPage = async (viewport = { width: 1280, height: 720 }) => GamePage.open(await suite.newContext({ viewport }), suite.site.url);
  suite.startTerminal = () => {
    const terminal = new TerminalGame(BINARY);
    terminals.push(terminal);
    return terminal;
  };
  return suite;
}
