// The page as a browser page: copy and paste, a way out of the screen by
// keyboard, the browser's own shortcuts, the end of a game, small windows and
// a page opened as a file.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

import { GamePage } from './harness.mjs';
import { MENU_PROMPT, SITE, TITLE_ROW, expectRow, useSite } from './suite.mjs';

const suite = useSite();

async function clipboardPage() {
  const context = await suite.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: suite.site.url });
  return GamePage.open(context, suite.site.url);
}

// Drags the mouse over row `row` from column `from` to column `to` (1-based) of the screen.
async function select(page, row, from, to) {
  const box = await page.page.locator('#terminal .xterm-screen').boundingBox();
  const cell = { width: box.width / 80, height: box.height / 25 };
  const at = (column) => [box.x + (column - 0.5) * cell.width, box.y + (row - 0.5) * cell.height];
  await page.page.mouse.move(...at(from));
  await page.page.mouse.down();
  await page.page.mouse.move(...at(to), { steps: 5 });
  await page.page.mouse.up();
}

test('with a selection Ctrl+C copies it and the game goes on; Ctrl+V and Ctrl+Shift+V paste; Ctrl+C alone is *Break*', async () => {
  const page = await clipboardPage();
  await page.press(['F1']);
  await select(page, 2, 2, 41);
  assert.equal(await page.page.evaluate(() => window.term.getSelection()), 'RIDIZA ESTRANZO SIMULÁTOR - hlavní menu');
  await page.page.keyboard.press('Control+c');
  await page.settled();
  assert.equal(await page.state(), 'waiting');
  assert.equal(await page.page.evaluate(() => navigator.clipboard.readText()), 'RIDIZA ESTRANZO SIMULÁTOR - hlavní menu');
  await expectRow(page, 20, MENU_PROMPT.trimEnd());

  await page.page.evaluate(() => navigator.clipboard.writeText('5'));
  await page.page.keyboard.press('Control+v');
  await page.settled();
  await expectRow(page, 20, MENU_PROMPT + '5');
  await page.page.keyboard.press('Control+Shift+V');
  await page.settled();
  await expectRow(page, 20, MENU_PROMPT + '55');

  await page.page.evaluate(() => window.term.clearSelection());
  await page.page.keyboard.press('Control+c');
  await page.settled();
  assert.equal(await page.state(), 'over');
  await expectRow(page, 20, MENU_PROMPT + '55*Break*');
});

test('Esc and the keys typed just after it are each their own key, never Alt with a key', async () => {
  const page = await suite.openPage();
  await page.press(['F1', 'abc']);
  await expectRow(page, 20, MENU_PROMPT + 'abc');
  // Well within a terminal's quiet time: a byte stream would read Esc 1 as Alt+1.
  await page.page.keyboard.press('Escape');
  await page.page.keyboard.type('10');
  await page.settled();
  await expectRow(page, 20, MENU_PROMPT + '10');
});

test('a paste of a megabyte is taken as typing, without hanging the page', async () => {
  const page = await clipboardPage();
  await page.press(['F1', '8', 'Enter']);
  await page.page.evaluate(() => navigator.clipboard.writeText('x'.repeat(1 << 20)));
  await page.page.keyboard.press('Control+v');
  await page.settled();
  await page.press(['Enter']);
  // The line editor takes what fits and refuses the rest with the bell.
  assert.match((await page.rows())[3], /^ Zadejte jméno souboru:x+$/);
  await page.press(['F1', '5', 'Enter']);
  await expectRow(page, 2, ' RIDIZA ESTRANZO SIMULÁTOR - stav');
});

// For each key: whether the page kept the browser from acting on it, and what reached the game.
async function pressWatched(page, key) {
  await page.page.evaluate(() => {
    window.keySeen = false;
    // xterm.js stops the keys it takes from going further: watch the call itself.
    if (!window.watchingKeys) {
      window.watchingKeys = true;
      const preventDefault = KeyboardEvent.prototype.preventDefault;
      KeyboardEvent.prototype.preventDefault = function () {
        if (this.type === 'keydown') window.keySeen = true;
        return preventDefault.call(this);
      };
    }
  });
  const before = await page.rows();
  await page.page.keyboard.press(key);
  await page.settled();
  return { prevented: await page.page.evaluate(() => window.keySeen), changed: JSON.stringify(await page.rows()) !== JSON.stringify(before) };
}

test('F6 moves the focus from the screen to the panel and back; the browser\'s shortcuts the game does not use stay the browser\'s', async () => {
  const page = await suite.openPage();
  await page.press(['F1', '1', '2']);
  const hint = await page.page.locator('#panel .hint').first().textContent();
  assert.match(hint, /F6/, 'the page names the key');
  const focused = () => page.page.evaluate(() => (document.activeElement.closest('#panel') ? 'panel'
    : document.activeElement.closest('#terminal') ? 'screen' : document.activeElement.tagName));

  assert.equal(await focused(), 'screen');
  await page.page.keyboard.press('F6');
  assert.equal(await focused(), 'panel');
  await page.page.keyboard.press('Tab');
  assert.equal(await focused(), 'panel', 'Tab moves on inside the panel');
  await page.page.keyboard.press('F6');
  assert.equal(await focused(), 'screen');
  await expectRow(page, 20, MENU_PROMPT + '12');

  for (const key of ['Control+l', 'Control+f', 'Control+p', 'Alt+d', 'Control+t', 'Control+Shift+I', 'F5', 'F12']) {
    assert.deepEqual(await pressWatched(page, key), { prevented: false, changed: false }, key);
  }
  for (const key of ['Tab', 'Backspace', 'Control+ArrowLeft', 'F1']) {
    assert.equal((await pressWatched(page, key)).prevented, true, `${key} is the game's`);
  }
  // Tab typed blanks to column 8 of the answer and Backspace took one: the rows show no trailing blanks.
  await expectRow(page, 20, MENU_PROMPT + '12');
  assert.deepEqual(await page.cursor(), { row: 20, column: MENU_PROMPT.length + 1 }, 'Ctrl+Left went back to the start');
});

test('after the game ends the first key only closes the last screen, and a new game needs a press of "Nová hra"', async () => {
  const page = await suite.openPage();
  await page.press(['F1', '1', '0', 'Enter']);
  assert.equal(await page.state(), 'over');
  await expectRow(page, 20, MENU_PROMPT + '10');
  // Two quick Enters and a held one.
  await page.page.keyboard.press('Enter');
  await page.page.keyboard.press('Enter');
  await page.page.keyboard.down('Enter');
  await page.page.keyboard.down('Enter');
  await page.page.keyboard.up('Enter');
  await page.page.waitForTimeout(100);
  assert.equal(await page.state(), 'over');
  const rows = await page.rows();
  assert.equal(rows[1], ' Hra skončila.');
  assert.equal(rows[3], ' Novou hru začnete tlačítkem „Nová hra“ na panelu.');
  assert.equal(await page.page.evaluate(() => document.activeElement.id), '', 'the focus stays on the screen');

  await page.page.keyboard.press('F6');
  assert.equal(await page.page.evaluate(() => document.activeElement.id), 'new-game');
  await page.page.keyboard.press('Enter');
  await page.settled();
  await expectRow(page, 3, TITLE_ROW);
  assert.ok(await page.page.locator('#game-over').isHidden());
});

test('in any window the whole screen can be seen or scrolled to, and 800 x 600 and 640 x 480 have no scroll bar', async () => {
  for (const viewport of [{ width: 320, height: 240 }, { width: 200, height: 150 }, { width: 640, height: 480 },
    { width: 800, height: 600 }, { width: 1280, height: 720 }]) {
    const page = await suite.openPage(viewport);
    const label = `${viewport.width} x ${viewport.height}`;
    const layout = await page.page.evaluate(() => {
      const area = document.getElementById('screen');
      area.scrollTo(0, 0);
      const a = area.getBoundingClientRect();
      const s = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
      return {
        // The screen in the area's scrolled content.
        left: s.left - a.left + area.scrollLeft, top: s.top - a.top + area.scrollTop,
        right: s.right - a.left + area.scrollLeft, bottom: s.bottom - a.top + area.scrollTop,
        scrollWidth: area.scrollWidth, scrollHeight: area.scrollHeight,
        pageWidth: document.documentElement.scrollWidth, pageHeight: document.documentElement.scrollHeight,
        inner: [innerWidth, innerHeight],
      };
    });
    assert.ok(layout.left >= 0 && layout.top >= 0, `${label}: starts inside ${JSON.stringify(layout)}`);
    assert.ok(layout.right <= layout.scrollWidth + 0.5 && layout.bottom <= layout.scrollHeight + 0.5, `${label}: ends inside ${JSON.stringify(layout)}`);
    if (viewport.width >= 640) {
      assert.ok(layout.pageWidth <= viewport.width && layout.pageHeight <= viewport.height, `${label}: no scroll bar ${JSON.stringify(layout)}`);
    }
    // The title row, scrolled to the top, is in view.
    const title = await page.page.evaluate(() => {
      // Row 3 of 25 (WebGL draws them in a canvas, so they are measured from the screen).
      const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
      const row = { top: screen.top + (2 * screen.height) / 25, bottom: screen.top + (3 * screen.height) / 25 };
      const area = document.getElementById('screen').getBoundingClientRect();
      return row.top >= area.top - 0.5 && row.bottom <= area.bottom + 0.5;
    });
    assert.ok(title, `${label}: the title row`);
    await page.page.context().close();
  }
});

test('the page opened as a file says in Czech to serve its folder', async () => {
  const context = await suite.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(SITE, 'index.html')).href);
  const note = page.locator('#file-note');
  await note.waitFor();
  assert.match(await note.textContent(), /přes webový server, ne přímo ze souboru/);
  assert.match(await note.textContent(), /python3 -m http\.server --bind 127\.0\.0\.1/);
  assert.ok(await page.locator('#panel').isHidden());
});
