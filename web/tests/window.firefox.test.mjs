// Firefox ESR in a window with the real focus, where a player meets what
// headless runs cannot show: the console of a load drawn with WebGL, and the
// keyboard after a download, which Firefox's downloads panel takes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { downloadButton } from './harness.mjs';
import { SAVED, buy, expectRow, save, useSite } from './suite.mjs';
import { sleep } from './engines/tab.mjs';

const suite = useSite({ engine: 'firefox' });

// Firefox writes the engine's own warnings to its output a moment after the page's script.
const ENGINE_NOTE_MS = 500;

test('a load drawn with WebGL leaves nothing on the console, where a lost context would show', async () => {
  const page = await suite.openPage();
  await page.tab.waitFor(() => document.body.dataset.renderer === 'webgl');
  await sleep(ENGINE_NOTE_MS);
  assert.deepEqual(page.consoleErrors, []);

  // What the probe used to do, on a canvas of its own: the warning reaches the test.
  await page.tab.evaluate(() => document.createElement('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  await sleep(ENGINE_NOTE_MS);
  assert.deepEqual(page.consoleErrors, ['WebGL context was lost.']);
});

const hasFocus = (page) => page.tab.evaluate(() => document.hasFocus());
const noteShown = (page) => page.isVisible('#download-note');

async function waitUntil(what, probe, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  while (!(await probe())) {
    assert.ok(Date.now() < end, `${what} within ${timeoutMs} ms`);
    await sleep(20);
  }
}

test('after a download the page says how to leave Firefox\'s downloads panel, and then the keys reach the game', async () => {
  const page = await suite.openPage();
  const desktop = page.tab.desktop;
  await desktop.focus();
  await waitUntil('the window has the focus', () => hasFocus(page));
  await page.press(['F1', ...buy(1), ...save('hra')]);
  await expectRow(page, 5, SAVED);
  await page.press(['F1']);

  // The player's own click on "Stáhnout".
  const selector = downloadButton(await page.savedGames(), 'hra');
  const file = await page.tab.download(selector, () => desktop.click(selector));
  assert.equal(file.name, 'hra');
  assert.equal(file.bytes.toString('latin1'), '1,0,0,0,0,0,0,0,0,47000,"vesnice",0\r\n');
  await waitUntil('Firefox\'s downloads panel takes the focus', async () => !(await hasFocus(page)));
  assert.ok(await noteShown(page), 'the page says how to come back');
  assert.match(await page.tab.evaluate(() => document.getElementById('download-note').textContent), /klávesou Esc/);

  await desktop.key('Escape');
  await waitUntil('the window has the focus again', () => hasFocus(page));
  assert.equal(await noteShown(page), false, 'the note goes with the panel');
  assert.equal(await page.tab.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
  await desktop.key('5', 'Return');
  await page.settled();
  await expectRow(page, 2, ' RIDIZA ESTRANZO SIMULÁTOR - stav');
  assert.deepEqual(page.consoleErrors, []);
});
