// The saved games in the browser: one record per game, safe across tabs, read
// fresh, checked on upload, told truly when the storage fails or is missing,
// and the question before an unsaved game is closed.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { GamePage, pressBoth } from './harness.mjs';
import {
  CARAVAN, TENT, LOADED, LOAD_FAILED, RING, SAVED, SAVE_FAILED, buy, expectRow, load, save, useSite,
} from './suite.mjs';

const suite = useSite();

// The keys of the site's IndexedDB store, read past the page.
function storedKeys(page) {
  return page.page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('estranzo', 1);
    open.onsuccess = () => {
      const keys = open.result.transaction('saved-games').objectStore('saved-games').getAllKeys();
      keys.onsuccess = () => {
        open.result.close();
        resolve(keys.result);
      };
      keys.onerror = () => reject(keys.error);
    };
    open.onerror = () => reject(open.error);
  }));
}

async function status(page) {
  await page.press(['5', 'Enter']);
  const rows = await page.rows();
  await page.press(['F1']);
  return rows;
}

test('two tabs saving under one name: the later save wins, and a save under another name leaves it alone', async () => {
  const context = await suite.newContext();
  const a = await GamePage.open(context, suite.site.url);
  const b = await GamePage.open(context, suite.site.url);
  await a.press(['F1', ...buy(RING), ...save('spolecna')]);
  await expectRow(a, 5, SAVED);
  await b.press(['F1', ...buy(CARAVAN), ...buy(CARAVAN), ...save('spolecna')]);
  await expectRow(b, 5, SAVED);
  await a.press(['F1', ...save('jina')]);
  await expectRow(a, 5, SAVED);
  await a.press(['F1']);
  await b.press(['F1']);
  const statusOfA = await status(a);
  const statusOfB = await status(b);
  assert.notDeepEqual(statusOfA, statusOfB);

  const c = await GamePage.open(context, suite.site.url);
  await c.press(['F1', ...load('spolecna'), 'F1']);
  assert.deepEqual(await status(c), statusOfB, 'spolecna is the second tab\'s game');
  await c.press([...load('jina'), 'F1']);
  assert.deepEqual(await status(c), statusOfA, 'jina is the first tab\'s game');
  assert.deepEqual(await storedKeys(c), ['jina', 'spolecna']);
  for (const page of [a, b, c]) assert.deepEqual(page.consoleErrors, []);
});

test('a game saved, replaced or deleted in another tab is listed and loaded as it is now, without a reload', async () => {
  const context = await suite.newContext();
  const a = await GamePage.open(context, suite.site.url);
  const b = await GamePage.open(context, suite.site.url);
  await a.press(['F1']);
  await b.press(['F1', ...buy(RING), ...save('z druhé'), 'F1']);
  await a.page.locator('#saved-games .name', { hasText: 'z druhé' }).waitFor();
  await a.press(load('z druhé'));
  await expectRow(a, 5, LOADED);
  await a.press(['F1']);
  const oneRing = await status(b);
  assert.deepEqual(await status(a), oneRing);

  // Replaced there: this tab loads the new bytes, not the copy it read before.
  await b.press([...buy(CARAVAN), ...save('z druhé'), 'F1']);
  await a.press([...load('z druhé'), 'F1']);
  assert.deepEqual(await status(a), await status(b));

  // Deleted there: gone from this tab's list, and its load fails.
  b.page.once('dialog', (dialog) => dialog.accept());
  await b.page.locator('#saved-games li', { hasText: 'z druhé' }).locator('button.delete').click();
  await a.page.locator('#saved-games .name', { hasText: 'z druhé' }).waitFor({ state: 'detached' });
  await a.press(load('z druhé'));
  await expectRow(a, 5, LOAD_FAILED);
  assert.deepEqual(await storedKeys(a), []);
});

// Counts the IndexedDB calls of the page, from before its own scripts.
function countStorageCalls() {
  window.storageCalls = [];
  for (const method of ['get', 'getAll', 'getAllKeys', 'openCursor', 'put', 'add', 'delete', 'clear']) {
    const original = IDBObjectStore.prototype[method];
    IDBObjectStore.prototype[method] = function (...args) {
      window.storageCalls.push({ method, key: method === 'put' || method === 'add' ? args[1] : args[0] ?? null });
      return original.apply(this, args);
    };
  }
}

test('the start reads the names only, a save writes its one record, and no temporary name is stored', async () => {
  const context = await suite.newContext();
  const setup = await GamePage.open(context, suite.site.url);
  for (let i = 1; i <= 5; ++i) await setup.upload(`hra${i}`, Buffer.from(`${i},0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n`, 'latin1'));
  // A temporary file an older page left behind.
  await setup.page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('estranzo', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('saved-games', 'readwrite');
      tx.objectStore('saved-games').put(new Uint8Array([48]), '.estranzo-Ab12Cd');
      tx.oncomplete = () => resolve();
    };
  }));
  await setup.page.close();

  const page = await context.newPage();
  await page.addInitScript(countStorageCalls);
  const game = new GamePage(page, suite.site.url);
  await game.load(() => page.goto(suite.site.url));
  await page.locator('#saved-games .name', { hasText: 'hra5' }).waitFor();
  const atStart = await page.evaluate(() => window.storageCalls);
  assert.deepEqual(atStart.filter((call) => !['getAllKeys', 'delete'].includes(call.method)), [], 'no file is read at the start');
  assert.deepEqual(atStart.filter((call) => call.method === 'delete').map((call) => call.key), ['.estranzo-Ab12Cd']);
  assert.deepEqual(await game.savedGames(), ['hra1', 'hra2', 'hra3', 'hra4', 'hra5']);

  await page.evaluate(() => { window.storageCalls.length = 0; });
  await game.press(['F1', ...buy(RING), ...save('hra3')]);
  await expectRow(game, 5, SAVED);
  const writes = (await page.evaluate(() => window.storageCalls)).filter((call) => ['put', 'add', 'delete', 'clear'].includes(call.method));
  assert.deepEqual(writes, [{ method: 'put', key: 'hra3' }]);
  assert.deepEqual(await storedKeys(game), ['hra1', 'hra2', 'hra3', 'hra4', 'hra5']);
});

test('uploads the terminal game could not have saved are refused, each saying why, and the storage note stays hidden', async () => {
  const page = await suite.openPage();
  const game = Buffer.from('0,0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n', 'latin1');
  const refused = [
    ['velká', Buffer.alloc(64 * 1024 + 1, 0x31), /nejvýše 64 KiB/],
    ['..', game, /označuje složku/],
    ['.', game, /označuje složku/],
    ['x'.repeat(256), game, /nejvýše 255/],
    ['ř'.repeat(128), game, /nejvýše 255/],
    ['hra€', game, /Znak „€“ ve hře napsat nelze/],
    ['řádek\nhra', game, /konec řádku/],
    ['.estranzo-Ab12Cd', game, /dočasným souborům/],
    ['  ', game, /prázdný/],
    ['" a, b"', game, /v uvozovkách/],
  ];
  for (const [name, bytes, why] of refused) {
    await page.page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: bytes });
    const note = page.page.locator('#upload-note');
    await note.waitFor();
    const text = await note.textContent();
    // A name the browser changed on its way (it may) must still not be kept as given.
    assert.match(text, why, `${JSON.stringify(name)}: ${text}`);
    assert.ok(await page.page.locator('#storage-note').isHidden(), JSON.stringify(name));
    await page.page.evaluate(() => { document.getElementById('upload-note').hidden = true; });
  }
  assert.deepEqual(await page.savedGames(), []);
  assert.deepEqual(await storedKeys(page), []);

  // Exactly the limit, and names the game can type (blanks inside, a comma in quotes), are taken.
  await page.upload('a, b', game);
  await page.upload('ž'.repeat(127) + 'x', Buffer.concat([game, Buffer.alloc(64 * 1024 - game.length, 0x20)]));
  assert.ok(await page.page.locator('#upload-note').isHidden());
  await page.press(['F1', ...load('"a, b"')]);
  await expectRow(page, 5, LOADED);
});

// Hides the upload's note, chooses the file, and waits for the answer: null
// when the game is listed, else the note's text.
async function uploadAnswer(page, name, bytes) {
  await page.page.evaluate(() => { document.getElementById('upload-note').hidden = true; });
  await page.page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: bytes });
  await page.page.waitForFunction((n) => !document.getElementById('upload-note').hidden ||
    [...document.querySelectorAll('#saved-games .name')].some((e) => e.textContent === n), name);
  return page.page.evaluate(() => {
    const note = document.getElementById('upload-note');
    return note.hidden ? null : note.textContent;
  });
}

// Files as a player may bring them, and the item the game's reader fails at (0: it loads).
const line = (text) => Buffer.from(text, 'latin1');
const BROUGHT = [
  ['po radcich', line('1\r\n0\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n40000\r\n"m\xd8sto"\r\n0\r\n'), 0],
  ['bez uvozovek', line('1,0,0,0,0,0,0,0,0,47000,m\xd8sto   ,0\r\n'), 0],
  ['pismena', line('abc,12abc,0,0,0,0,0,0,0,50000,"vesnice",abc\r\n'), 0],
  ['mezery a LF', line('  1 ,  0,0,0,0,0,0,0,0,  47000 ,"vesnice",0\n'), 0],
  ['s dovetkem', line('1,0,0,0,0,0,0,0,0,47000,"vesnice",0\r\ndruhý řádek\x1a\x00\xff'), 0],
  ['bez konce', line('1,0,0,0,0,0,0,0,0,47000,"vesnice",0'), 0],
  ['prazdny', line(''), 1],
  ['jen mezery', line('   '), 1],
  ['pozdrav', line('Ahoj\r\n'), 2],
  ['jedenact', line('0,0,0,0,0,0,0,0,0,50000,"vesnice"\r\n'), 12],
  ['kone', line('0,0,0,0,40000,0,0,0,0,50000,"vesnice",0\r\n'), 5],
  ['ctrl-z', line('0,0,0,0,0,0\x1a,0,0,0,50000,"vesnice",0\r\n'), 7],
  ['obri platy', line('0,0,0,0,0,0,0,0,0,50000,"vesnice",1D999\r\n'), 12],
  ['obrazek', Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'), 2],
];

test('an upload is taken exactly when the terminal program loads the file, lenient ones too, and the refusal names the item', async () => {
  const page = await suite.openPage();
  const terminal = suite.startTerminal();
  await terminal.waitForRowContaining('E S T R A N Z O');
  // The page's game waits at the main menu while each file is checked.
  await page.press(['F1']);
  terminal.sendKeys(['F1']);
  for (const [name, bytes, item] of BROUGHT) {
    writeFileSync(join(terminal.folder, name), bytes);
    terminal.sendKeys(load(name));
    const shown = await terminal.waitFor((rows) => [LOADED, LOAD_FAILED].includes(rows[4]), 5000);
    assert.equal(shown[4], item ? LOAD_FAILED : LOADED, `${name}: the terminal program`);
    const answer = await uploadAnswer(page, name, bytes);
    if (item) {
      const why = bytes.length ? `položka ${item} z 12 se v něm nedá přečíst` : 'je prázdný';
      assert.equal(answer, `Soubor „${name}“ nevypadá jako uložená hra: ${why}, hra by ho volbou 9 neotevřela.`);
      terminal.sendKeys(['F1']);
      continue;
    }
    assert.equal(answer, null, name);
    // Taken: it loads in the page to the terminal's status screen.
    await page.press(load(name));
    await expectRow(page, 5, LOADED);
    await page.press(['F1', '5', 'Enter']);
    terminal.sendKeys(['F1', '5', 'Enter']);
    const rows = await page.rows();
    assert.deepEqual(await terminal.waitForRows(rows), rows, `${name}: the status`);
    await page.press(['F1']);
    terminal.sendKeys(['F1']);
  }
  assert.deepEqual(await storedKeys(page), BROUGHT.filter(([, , item]) => !item).map(([name]) => name).sort());
  assert.deepEqual(page.consoleErrors, []);
});

test('an upload checked while the game waits at the file-name prompt leaves the game and its typed answer as they were', async () => {
  const page = await suite.openPage();
  await page.press(['F1', '9', 'Enter', 'hr']);
  const promptRow = (await page.rows())[3];
  assert.match(promptRow, /Zadejte jméno souboru: ?hr$/);
  assert.equal(await uploadAnswer(page, 'hra', line('1,1,4,0,0,0,0,0,0,41000,"vesnice",0\r\n')), null);
  assert.match(await uploadAnswer(page, 'nehra', line('Ahoj\r\n')), /^Soubor „nehra“ nevypadá jako uložená hra: položka 2/);
  assert.equal((await page.rows())[3], promptRow, 'the prompt as it was');
  assert.equal(await page.state(), 'waiting');
  await page.press(['a', 'Enter']);
  await expectRow(page, 5, LOADED);
  await page.press(['F1', '5', 'Enter']);
  await expectRow(page, 10, ' Manéž                 1');
  assert.deepEqual(await storedKeys(page), ['hra']);
  assert.deepEqual(page.consoleErrors, []);
});

// Makes every IndexedDB write fail, as a full store does, until restoreStorage().
function failWrites(page, errorName) {
  return page.page.evaluate((name) => {
    const put = IDBObjectStore.prototype.put;
    window.restoreStorage = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('no room', name);
    };
  }, errorName);
}

test('a save the store refuses fails with the game\'s lines, the page says why and offers the game as a file, and the note goes once saves work', async () => {
  const page = await suite.openPage();
  await failWrites(page, 'QuotaExceededError');
  await page.press(['F1', ...buy(RING), ...save('plno')]);
  await expectRow(page, 5, SAVE_FAILED);
  const note = page.page.locator('#storage-note');
  assert.match(await note.textContent(), /^Hru „plno“ se nepodařilo uložit: úložiště prohlížeče je plné\. Jiný název nepomůže/);
  const [download] = await Promise.all([page.page.waitForEvent('download'), note.locator('button.download').click()]);
  assert.equal(download.suggestedFilename(), 'plno');
  assert.equal(readFileSync(await download.path(), 'latin1'), '1,0,0,0,0,0,0,0,0,47000,"vesnice",0\r\n');
  assert.deepEqual(await page.savedGames(), []);

  await page.page.evaluate(() => window.restoreStorage());
  await failWrites(page, 'UnknownError');
  await page.press(['F1', ...save('jinak')]);
  await expectRow(page, 5, SAVE_FAILED);
  assert.match(await note.textContent(), /nezapsal/);

  // Only the folder of the saved games is kept: a name that leads out of it fails too, and says nothing of storage.
  await page.page.evaluate(() => window.restoreStorage());
  await page.press(['F1', ...save('hra')]);
  await expectRow(page, 5, SAVED);
  assert.ok(await note.isHidden(), 'a save that works takes the note away');
  await page.press(['F1', ...save('../jinde')]);
  await expectRow(page, 5, SAVE_FAILED);
  assert.ok(await note.isHidden());
  // A typed name that looks like the save's temporary file could not be kept either.
  await page.press(['F1', ...save('.estranzo-Ab12Cd')]);
  await expectRow(page, 5, SAVE_FAILED);
  await page.reload();
  assert.deepEqual(await page.savedGames(), ['hra']);
  assert.ok(await page.page.locator('#storage-note').isHidden());
});

// A store the browser itself finds full (its quota for the site set through
// its DevTools protocol) refuses the write with QuotaExceededError: the game's
// save fails with ENOSPC, and the page says the store is full.
test('a save into a store the browser finds full fails, and the page says the store is full', async () => {
  const page = await suite.openPage();
  const origin = new URL(suite.site.url).origin;
  const devTools = await page.page.context().newCDPSession(page.page);
  await devTools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await page.press(['F1', ...buy(RING), ...save('plno')]);
  await expectRow(page, 5, SAVE_FAILED);
  const note = page.page.locator('#storage-note');
  assert.match(await note.textContent(), /^Hru „plno“ se nepodařilo uložit: úložiště prohlížeče je plné\./);
  assert.deepEqual(await storedKeys(page), []);
  await devTools.send('Storage.overrideQuotaForOrigin', { origin });
  await page.press(['F1', ...save('plno')]);
  await expectRow(page, 5, SAVED);
  assert.deepEqual(await storedKeys(page), ['plno']);
  assert.ok(await note.isHidden());
});

test('where the browser blocks site storage the page says so once, and each save is offered as a file that loads back', async () => {
  const context = await suite.newContext();
  await context.addInitScript(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  });
  const page = await GamePage.open(context, suite.site.url);
  const terminal = suite.startTerminal();
  await terminal.waitForRowContaining('E S T R A N Z O');
  const note = page.page.locator('#storage-note');
  assert.match(await note.textContent(), /^Tento prohlížeč stránce nedovoluje nic ukládat/);
  assert.equal(await page.page.locator('.warning:visible').count(), 1);

  const downloaded = page.page.waitForEvent('download');
  await pressBoth(page, terminal, ['F1', ...buy(RING), ...save('hra')], assert);
  await expectRow(page, 5, SAVED);
  const download = await downloaded;
  assert.equal(download.suggestedFilename(), 'hra');
  assert.ok(readFileSync(await download.path()).equals(readFileSync(join(terminal.folder, 'hra'))));
  assert.deepEqual(await page.savedGames(), ['hra']);
  assert.ok((await page.download('hra')).equals(readFileSync(join(terminal.folder, 'hra'))));

  await page.press(['F1', ...buy(RING), ...load('hra'), 'F1']);
  await expectRow(page, 20, ' Zadejte vaši volbu číslem (1-10):');
  await page.press(['5', 'Enter']);
  await expectRow(page, 10, ' Manéž                 1');
  assert.equal(await page.page.locator('.warning:visible').count(), 1, 'said once');

  // Uploads are checked by the game here too, and the one taken loads from the page's memory.
  assert.match(await uploadAnswer(page, 'nehra', line('Ahoj\r\n')), /^Soubor „nehra“ nevypadá jako uložená hra: položka 2/);
  assert.equal(await uploadAnswer(page, 'nahraná', line('1,1,4,0,0,0,0,0,0,41000,"vesnice",0\r\n')), null);
  assert.deepEqual(await page.savedGames(), ['hra', 'nahraná']);
  await page.press(['F1', ...load('nahraná'), 'F1', '5', 'Enter']);
  await expectRow(page, 11, ' Stan                  1');
  assert.deepEqual(page.consoleErrors, []);
});

test('where the game cannot load, an upload is not taken unchecked: the page says so and stores nothing', async () => {
  const context = await suite.newContext();
  await context.route('**/estranzo.wasm', (route) => route.abort());
  const page = new GamePage(await context.newPage(), suite.site.url);
  await page.page.goto(suite.site.url);
  await page.page.locator('#upload:enabled').waitFor({ state: 'attached' });
  assert.match(await uploadAnswer(page, 'hra', line('0,0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n')),
    /^Hru „hra“ nelze zkontrolovat: hra se na stránce nenačetla\./);
  assert.deepEqual(await storedKeys(page), []);
});

// Whether leaving the page now would ask first.
const wouldAsk = (page) => page.page.evaluate(() => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
});

test('the page asks before it is closed only while the game has changed since it was last saved or loaded', async () => {
  const page = await suite.openPage();
  await page.press(['F1', '5', 'Enter', 'F1']);
  assert.equal(await wouldAsk(page), false, 'a new game, looked at');
  await page.press(['1', 'Enter', String(TENT), 'Enter']);
  assert.ok((await page.rows()).includes(' Nemůžete mít stan bez manéže!'));
  assert.equal(await wouldAsk(page), false, 'a purchase refused');
  await page.press(['F1']);
  await page.press(['1', 'Enter', String(RING), 'Enter']);
  assert.equal(await wouldAsk(page), true, 'bought, at the purchase\'s own screen');
  await page.press(['F1', ...save('hra')]);
  assert.equal(await wouldAsk(page), false, 'saved');
  await page.press(['F1', ...buy(CARAVAN)]);
  assert.equal(await wouldAsk(page), true, 'bought again');
  await page.press(load('nikde'));
  assert.equal(await wouldAsk(page), true, 'a failed load keeps the change');
  await page.press(['F1', ...load('hra')]);
  assert.equal(await wouldAsk(page), false, 'loaded');
  await page.press(['F1', ...buy(CARAVAN), '1', '0', 'Enter']);
  assert.equal(await page.state(), 'over');
  assert.equal(await wouldAsk(page), false, 'the game is over');

  // The browser's own question, on a real close.
  await page.page.click('#new-game');
  await page.settled();
  await page.press(['F1', ...buy(RING)]);
  const dialog = new Promise((resolve) => page.page.once('dialog', resolve));
  await page.page.close({ runBeforeUnload: true });
  const asked = await dialog;
  assert.equal(asked.type(), 'beforeunload');
  await asked.accept();
});

// From before the page's scripts: whether the panel ever said it had no games
// and whether it showed that it was loading.
function watchPanel() {
  window.panelSeen = { empty: false, loading: false };
  const look = () => {
    const empty = document.getElementById('no-saved-games');
    const loading = document.getElementById('loading-saved-games');
    if (empty && !empty.hidden) window.panelSeen.empty = true;
    if (loading && !loading.hidden) window.panelSeen.loading = true;
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true });
}

test('on a slow network the panel shows it is loading, lists the stored games before the game has loaded, and checks and keeps an upload made meanwhile', async () => {
  const context = await suite.newContext();
  const setup = await GamePage.open(context, suite.site.url);
  await setup.press(['F1', ...save('uložená')]);
  // No offline copy: the second visit must come over the slow network too.
  await setup.page.evaluate(async () => {
    await (await navigator.serviceWorker.ready).unregister();
    for (const name of await caches.keys()) await caches.delete(name);
  });
  await setup.page.close();

  const page = await context.newPage();
  await page.addInitScript(watchPanel);
  // 1.6 Mbit/s with 150 ms round trips.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 200 * 1024,
  });
  const game = new GamePage(page, suite.site.url);
  await page.goto(suite.site.url, { waitUntil: 'commit' });
  await page.locator('#saved-games .name', { hasText: 'uložená' }).waitFor({ timeout: 30000 });
  assert.equal(await page.evaluate(() => document.body.dataset.game), undefined, 'listed before the game runs');
  // Chosen before the game runs, the files wait for the game's reader.
  await page.setInputFiles('#upload', {
    name: 'mezitím', mimeType: 'application/octet-stream', buffer: Buffer.from('0,0,0,0,0,0,0,0,0,1,"vesnice",0\r\n', 'latin1'),
  });
  await page.setInputFiles('#upload', { name: 'nehra', mimeType: 'application/octet-stream', buffer: Buffer.from('Ahoj\r\n') });
  assert.equal(await page.evaluate(() => document.body.dataset.game), undefined, 'uploaded before the game runs');
  await page.locator('#saved-games .name', { hasText: 'mezitím' }).waitFor({ timeout: 60000 });
  await page.locator('#upload-note', { hasText: 'Soubor „nehra“ nevypadá jako uložená hra' }).waitFor();
  await page.waitForFunction(() => document.body.dataset.game === 'waiting', null, { timeout: 60000 });
  assert.deepEqual(await page.evaluate(() => window.panelSeen), { empty: false, loading: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  await game.press(['F1', ...load('mezitím')]);
  await expectRow(game, 5, LOADED);
  await game.reload();
  assert.deepEqual(await game.savedGames(), ['mezitím', 'uložená']);
  assert.deepEqual(game.consoleErrors, []);
});

test('the panel renames and deletes a game, asking before it deletes, and refuses a name the game could not type', async () => {
  const page = await suite.openPage();
  await page.press(['F1', ...buy(RING), ...save('stará'), 'F1', ...buy(RING), ...save('druhá'), 'F1']);
  // The page's questions, answered in turn: text for a prompt, true or false for a confirm.
  const questions = [];
  const replies = [];
  page.page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    const reply = replies.shift();
    return reply === false ? dialog.dismiss() : dialog.accept(typeof reply === 'string' ? reply : undefined);
  });
  const press = async (name, button, ...answers) => {
    replies.push(...answers);
    questions.length = 0;
    await page.page.locator('#saved-games li', { hasText: name }).locator(`button.${button}`).click();
    await page.page.waitForFunction(() => !document.activeElement?.closest('#panel'));
  };

  await press('stará', 'rename', 'nová');
  assert.deepEqual(questions, ['Nový název hry „stará“:']);
  await page.page.locator('#saved-games .name', { hasText: 'nová' }).waitFor();
  assert.deepEqual(await page.savedGames(), ['druhá', 'nová']);
  await page.press(load('nová'));
  await expectRow(page, 5, LOADED);
  await page.press(['F1', ...load('stará')]);
  await expectRow(page, 5, LOAD_FAILED);

  await press('nová', 'rename', 'a/b');
  assert.match(await page.page.locator('#upload-note').textContent(), /lomítko/);
  assert.ok(await page.page.locator('#upload-note').isVisible());

  // Onto an existing name: asked first, and the answer no keeps both.
  await press('nová', 'rename', 'druhá', false);
  assert.deepEqual(questions, ['Nový název hry „nová“:', 'Hra „druhá“ už je uložena. Nahradit ji?']);
  assert.deepEqual(await page.savedGames(), ['druhá', 'nová']);

  await press('druhá', 'delete', false);
  assert.deepEqual(questions, ['Opravdu smazat uloženou hru „druhá“? Vrátit to nepůjde.']);
  assert.deepEqual(await page.savedGames(), ['druhá', 'nová']);
  await press('druhá', 'delete', true);
  await page.page.locator('#saved-games .name', { hasText: 'druhá' }).waitFor({ state: 'detached' });
  assert.deepEqual(await storedKeys(page), ['nová']);
  assert.deepEqual(page.consoleErrors, []);
});
