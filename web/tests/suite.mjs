// What each browser test file sets up: the built site served, one Chromium,
// pages in fresh contexts, terminal programs to compare with, and the game's
// keys and texts the files share. ESTRANZO_SITE is the site folder,
// ESTRANZO_BINARY the terminal program.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { GamePage, TerminalGame, launchBrowser } from './harness.mjs';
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

// The suite of one test file; its pages and terminals go with it.
export function useSite() {
  const suite = { site: null, browser: null };
  const terminals = [];
  before(async () => {
    assert.ok(SITE, 'ESTRANZO_SITE names the built site');
    assert.ok(BINARY, 'ESTRANZO_BINARY names the terminal program');
    suite.site = await serveSite(SITE);
    suite.browser = await launchBrowser();
  });
  after(async () => {
    for (const terminal of terminals) terminal.close();
    await suite.browser?.close();
    await suite.site?.close();
  });
  suite.newContext = (options = {}) =>
    suite.browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true, ...options });
  suite.openPage = async (viewport = { width: 1280, height: 720 }) => GamePage.open(await suite.newContext({ viewport }), suite.site.url);
  suite.startTerminal = () => {
    const terminal = new TerminalGame(BINARY);
    terminals.push(terminal);
    return terminal;
  };
  return suite;
}
