// The built site beside the terminal version in tmux: the same keys must give
// the same screens, and saved games must move between the two byte for byte.
// In Chromium (headless) by default; page.firefox.test.mjs and
// page.webkit.test.mjs run these same tests in Firefox ESR and WebKitGTK
// (ESTRANZO_ENGINE), skipping, with the reason, those that need what an
// engine's driver lacks. ESTRANZO_SCREENSHOTS, when set, is where the README's
// pictures are written (from Chromium).
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { GamePage, assertQuiet, pressBoth } from './harness.mjs';
import {
  ARTIST, CARAVAN, MENU_PROMPT, MENU_TITLE, PRESS_KEY, RING, TRAINED_HORSE, TRAINER, buy, expectRow, hire, useSite,
} from './suite.mjs';

const SCREENSHOTS = process.env.ESTRANZO_SCREENSHOTS;

// Palette numbers as the terminal gets them (SGR order) for the PC colours the game uses.
const BLUE = 4;
const LIGHT_MAGENTA = 13;
const BRIGHT_WHITE = 15;

// The circus of the scenario tests' performances: attraction 2 x 5 + 2 x 10 + 1 x 3 = 33 in the village.
const SCENARIO_CIRCUS = [...buy(RING), ...buy(CARAVAN), ...buy(TRAINED_HORSE), ...buy(TRAINED_HORSE),
  ...hire(ARTIST), ...hire(ARTIST), ...hire(TRAINER)];

const suite = useSite({ engine: process.env.ESTRANZO_ENGINE ?? 'chromium' });
const openPage = (viewport) => suite.openPage(viewport);
const startTerminal = () => suite.startTerminal();

// Rows 17-19 of the title screen: where the manual is, on the page and in the terminal.
const PAGE_MANUAL_LINES = ['     Návod a popis hry: tlačítko Nápověda', '     na této stránce (vedle hry, na telefonu', '     pod ní).'];
const TERMINAL_MANUAL_LINES = ['     Návod a popis hry: příkaz man estranzo', '     (ve složce zdrojových kódů hry:', '     man -l docs/estranzo.6).'];

async function openTwins() {
  const page = await openPage();
  const terminal = startTerminal();
  const rows = await page.rows();
  // Left of the logo, which starts at column 52.
  const beside = (row) => row.slice(0, 51).trimEnd();
  assert.deepEqual(rows.slice(16, 19).map(beside), PAGE_MANUAL_LINES, 'the page names its help');
  const terminalRows = rows.map((row, i) => (i >= 16 && i < 19 ? TERMINAL_MANUAL_LINES[i - 16].padEnd(51) + row.slice(51) : row));
  assert.deepEqual(await terminal.waitForRows(terminalRows), terminalRows, 'the title screen');
  return { page, terminal };
}

async function screenshot(page, name) {
  if (SCREENSHOTS && page.page) await page.page.locator('#terminal .xterm-screen').screenshot({ path: join(SCREENSHOTS, name) });
}

test('the page loads with no console error and no request elsewhere, and shows the title screen and the main menu as the terminal does', async () => {
  const { page, terminal } = await openTwins();
  const title = await page.rows();
  assert.equal(title[2], '     * Ridiza  E S T R A N Z O * verze 1.0');
  assert.equal(title[22], '     ' + PRESS_KEY.trim());
  const colours = [
    [2, 6, '*', LIGHT_MAGENTA],
    [3, 8, 'R', BRIGHT_WHITE],
    [3, 34, 'v', BRIGHT_WHITE],
    [6, 6, 'T', LIGHT_MAGENTA],
    [14, 6, 'T', BRIGHT_WHITE],
    [14, 52, '░', LIGHT_MAGENTA],
    [15, 54, '▓', LIGHT_MAGENTA],
    [16, 6, 'K', LIGHT_MAGENTA],
    [23, 6, 'S', BRIGHT_WHITE],
  ];
  for (const [row, column, ch, fg] of colours) {
    assert.deepEqual(await page.cell(row, column), { ch, fg, bg: BLUE }, `cell ${row}, ${column}`);
  }
  assert.equal((await page.cell(25, 80)).bg, BLUE, 'the whole screen is cleared in blue');
  await screenshot(page, 'web-title-screen.png');

  await pressBoth(page, terminal, ['F1'], assert);
  await expectRow(page, 2, MENU_TITLE);
  await expectRow(page, 20, MENU_PROMPT.trimEnd());
  assert.deepEqual(await page.cell(5, 2), { ch: '1', fg: LIGHT_MAGENTA, bg: BLUE });
  assert.deepEqual(await page.cell(11, 2), { ch: 'N', fg: BRIGHT_WHITE, bg: BLUE });
  assert.deepEqual(await page.cursor(), { row: 20, column: MENU_PROMPT.length + 1 });
  await screenshot(page, 'web-main-menu.png');

  assertQuiet(page);
  if (page.foreignRequests) assert.deepEqual(page.foreignRequests, []);
  // Only the site's own files, each there (the service worker fetches all of them).
  for (const path of new Set(suite.site.requests)) assert.ok(existsSync(join(process.env.ESTRANZO_SITE, path === '/' ? 'index.html' : path)), path);
});

test('the status report is the terminal version\'s', async () => {
  const { page, terminal } = await openTwins();
  await pressBoth(page, terminal, ['F1', '5', 'Enter'], assert);
  await expectRow(page, 2, ' RIDIZA ESTRANZO SIMULÁTOR - stav');
  await expectRow(page, 21, ' Kapitál               50,000 Kč');
});

test('a purchase saved on the page survives a reload, loads back and shows in the status report', async () => {
  const { page, terminal } = await openTwins();
  await pressBoth(page, terminal, ['F1', ...buy(RING), '8', 'Enter', 'hra1', 'Enter'], assert);
  await expectRow(page, 5, ' Vaše pozice byla úspěšně uložena.');
  assert.deepEqual(await page.savedGames(), ['hra1']);

  await page.reload();
  assert.deepEqual(await page.savedGames(), ['hra1']);
  await page.press(['F1', '9', 'Enter', 'hra1', 'Enter']);
  await expectRow(page, 5, ' Vaše pozice byla úspěšně otevřena.');
  await page.press(['F1', '5', 'Enter']);
  const rows = await page.rows();
  assert.equal(rows[9], ' Manéž                 1');
  assert.equal(rows[20], ' Kapitál               47,000 Kč');
  // The terminal, which went on from its own save, shows the same report.
  terminal.sendKeys(['F1', '5', 'Enter']);
  assert.deepEqual(await terminal.waitForRows(rows), rows);
  assertQuiet(page);
});

test('a game saved on the page downloads as the bytes the terminal version writes, and loads there with the same status', suite.needs('downloads'), async () => {
  const { page, terminal } = await openTwins();
  const keys = ['F1', ...buy(RING), ...buy(CARAVAN), ...buy(TRAINED_HORSE), ...hire(ARTIST), '6', 'Enter', '35.5', 'Enter', 'F1',
    '8', 'Enter', 'hra2', 'Enter'];
  await pressBoth(page, terminal, keys, assert);
  await expectRow(page, 5, ' Vaše pozice byla úspěšně uložena.');
  const download = await page.download('hra2');
  const written = readFileSync(join(terminal.folder, 'hra2'));
  assert.ok(written.length > 0);
  assert.ok(written.subarray(-2).equals(Buffer.from('\r\n')), 'a CR LF line');
  assert.ok(download.equals(written), `page: ${JSON.stringify(download.toString('latin1'))}\nterminal: ${JSON.stringify(written.toString('latin1'))}`);

  await page.press(['F1', '5', 'Enter']);
  const status = await page.rows();
  const other = startTerminal();
  writeFileSync(join(other.folder, 'stažená'), download);
  other.sendKeys(['F1', '9', 'Enter', 'stažená', 'Enter']);
  await other.waitForRowContaining(' Vaše pozice byla úspěšně otevřena.');
  other.sendKeys(['F1', '5', 'Enter']);
  assert.deepEqual(await other.waitForRows(status), status);
});

test('a game saved by the terminal version uploads, stays after a reload and loads with the same status', suite.needs('uploads'), async () => {
  const terminal = startTerminal();
  const page = await openPage();
  const keys = ['F1', ...buy(RING), ...buy(CARAVAN), ...hire(TRAINER), ...hire(ARTIST), '6', 'Enter', '12.25', 'Enter', 'F1'];
  // The terminal alone: the page only follows its screens for the timing.
  await pressBoth(page, terminal, [...keys, '8', 'Enter', 'z terminálu', 'Enter'], assert);
  terminal.sendKeys(['F1', '5', 'Enter']);
  await page.press(['F1', '5', 'Enter']);
  const status = await terminal.waitForRows(await page.rows());
  assert.equal(status[1], ' RIDIZA ESTRANZO SIMULÁTOR - stav');

  const fresh = await openPage();
  await fresh.upload('z terminálu', readFileSync(join(terminal.folder, 'z terminálu')));
  assert.deepEqual(await fresh.savedGames(), ['z terminálu']);
  await fresh.reload();
  assert.deepEqual(await fresh.savedGames(), ['z terminálu']);
  await fresh.press(['F1', '9', 'Enter', 'z terminálu', 'Enter']);
  await expectRow(fresh, 5, ' Vaše pozice byla úspěšně otevřena.');
  await fresh.press(['F1', '5', 'Enter']);
  assert.deepEqual(await fresh.rows(), status);
  assertQuiet(fresh);
});

test('a failed save and a failed load show the terminal version\'s lines', async () => {
  const { page, terminal } = await openTwins();
  await pressBoth(page, terminal, ['F1', '8', 'Enter', 'žádná/složka', 'Enter'], assert);
  await expectRow(page, 5, ' Chyba při ukládání! Pozice není správně uložena!');
  await pressBoth(page, terminal, ['F1', '9', 'Enter', 'nikde', 'Enter'], assert);
  await expectRow(page, 5, ' Chyba při otevírání! Pozice není správně otevřena!');
  assert.deepEqual(await page.savedGames(), []);
});

test('a save the browser does not keep fails with the terminal version\'s lines, and nothing is listed', async () => {
  const page = await openPage();
  // IndexedDB gives up on every write (as when the storage is full); then it works again.
  await page.tab.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.restoreStorage = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    };
  });
  await page.press(['F1', '8', 'Enter', 'hra', 'Enter']);
  await expectRow(page, 5, ' Chyba při ukládání! Pozice není správně uložena!');
  assert.deepEqual(await page.savedGames(), []);
  await page.tab.evaluate(() => window.restoreStorage());

  // Only the saved games' folder is kept: a name that leads out of it fails too.
  await page.press(['F1', '8', 'Enter', '../jinde', 'Enter']);
  await expectRow(page, 5, ' Chyba při ukládání! Pozice není správně uložena!');
  await page.press(['F1', '8', 'Enter', 'hra', 'Enter']);
  await expectRow(page, 5, ' Vaše pozice byla úspěšně uložena.');
  await page.reload();
  assert.deepEqual(await page.savedGames(), ['hra']);
  assertQuiet(page);
});

test('a game saved in another tab of the same site is not lost by a save in this one', suite.needs('tabs'), async () => {
  const context = await suite.newContext();
  const first = await GamePage.open(context, suite.site.url);
  const second = await GamePage.open(context, suite.site.url);
  await second.press(['F1', '8', 'Enter', 'druhá', 'Enter']);
  await first.press(['F1', '8', 'Enter', 'první', 'Enter']);
  await expectRow(first, 5, ' Vaše pozice byla úspěšně uložena.');
  await first.reload();
  assert.deepEqual(await first.savedGames(), ['druhá', 'první']);
});

test('performances draw the first visitor numbers of the fixed random sequence', async () => {
  const { page, terminal } = await openTwins();
  await pressBoth(page, terminal, ['F1', ...SCENARIO_CIRCUS], assert);
  // The scenario tests' first draws for this attraction.
  for (const visitors of [23, 17, 19]) {
    await pressBoth(page, terminal, ['6', 'Enter', '0', 'Enter'], assert);
    await expectRow(page, 9, ` Na představení přišlo ${visitors} návštěvníků.`);
    await pressBoth(page, terminal, ['F1'], assert);
  }
});

test('entry 10 leaves the last screen on view and a new game starts from the title screen', async () => {
  const { page, terminal } = await openTwins();
  const title = await page.rows();
  await pressBoth(page, terminal, ['F1', ...buy(RING), '1', '0'], assert);
  const typed = await page.rows();
  await page.press(['Enter']);
  assert.equal(await page.state(), 'over');
  const last = await page.rows();
  assert.deepEqual(last, typed, 'the screen as the answer was typed');
  assert.equal(last[19], MENU_PROMPT + '10');

  assert.ok(await page.isVisible('#game-over'));
  await page.press(['x']);  // the game is over: the first key only closes the last screen
  await expectRow(page, 2, ' Hra skončila.');
  await page.click('#new-game');
  await page.settled();
  assert.equal(await page.isVisible('#game-over'), false);
  assert.deepEqual(await page.rows(), title);
  await page.press(['F1', '5', 'Enter']);
  await expectRow(page, 10, ' Manéž                 0');
  await expectRow(page, 21, ' Kapitál               50,000 Kč');
});

test('bankruptcy ends the game after one key, its screen stays on view and a new game can start', suite.needs('uploads'), async () => {
  const { page, terminal } = await openTwins();
  // One artist, no horses: a performance brings nobody and the wages of 100 outrun the capital of 50.
  const failing = Buffer.from('1,0,4,0,0,1,0,0,1,50,"vesnice",100\r\n', 'latin1');
  writeFileSync(join(terminal.folder, 'zkrachuje'), failing);
  await page.upload('zkrachuje', failing);
  await pressBoth(page, terminal, ['F1', '9', 'Enter', 'zkrachuje', 'Enter', 'F1', '6', 'Enter', '0', 'Enter'], assert);
  const bankrupt = await page.rows();
  assert.equal(bankrupt[5], ' TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!');
  await page.press(['F1']);
  assert.equal(await page.state(), 'over');
  assert.deepEqual(await page.rows(), bankrupt);
  assert.ok(await page.isVisible('#game-over'));
  await page.click('#new-game');
  await page.settled();
  await expectRow(page, 3, '     * Ridiza  E S T R A N Z O * verze 1.0');
});

test('keys the browser would take reach the game; Ctrl+Z does nothing and Ctrl+C ends the game', async () => {
  const { page, terminal } = await openTwins();
  await pressBoth(page, terminal, ['F1', '12', 'Control+ArrowLeft', '3', 'Tab', '4', 'Control+ArrowRight', 'Home', 'Insert', '5'], assert);
  assert.equal(await page.cursorShape(), 'block', 'insert mode shows a block');
  await pressBoth(page, terminal, ['F2', 'End', 'Backspace', 'Escape', '67', 'Control+ArrowLeft', 'Delete', 'F1'], assert);
  assert.equal(await page.cursorShape(), 'underline', 'a move ends insert mode');
  await expectRow(page, 20, MENU_PROMPT + '7');

  // A character code page 852 lacks is refused with the bell.
  const bells = await page.countBells(() => page.press(['€']));
  assert.equal(bells, 1);
  await page.press(['Control+z']);
  await expectRow(page, 20, MENU_PROMPT + '7');
  await pressBoth(page, terminal, ['Home'], assert);
  await page.press(['Control+c']);
  assert.equal(await page.state(), 'over');
  await expectRow(page, 20, MENU_PROMPT + '7*Break*');
  terminal.sendKeys(['Control+c']);
  await terminal.waitForRowContaining(MENU_PROMPT + '7*Break*');
  assertQuiet(page);
});

test('the font is scaled so that the 80 x 25 screen fits the window', suite.needs('viewport'), async () => {
  for (const viewport of [{ width: 800, height: 600 }, { width: 1920, height: 1080 }, { width: 1280, height: 400 }]) {
    const page = await openPage(viewport);
    const { area, screen } = await page.page.evaluate(() => ({
      area: document.getElementById('screen').getBoundingClientRect().toJSON(),
      screen: document.querySelector('.xterm-screen').getBoundingClientRect().toJSON(),
    }));
    const label = `${viewport.width} x ${viewport.height}`;
    assert.ok(screen.left >= area.left && screen.right <= area.right, `${label}: width`);
    assert.ok(screen.top >= area.top && screen.bottom <= area.bottom, `${label}: height`);
    const filled = Math.max(screen.width / area.width, screen.height / area.height);
    assert.ok(filled > 0.85, `${label}: fills ${filled}`);
    await page.page.context().close();
  }
});
