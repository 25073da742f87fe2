// Saves kept for good: the browser asked to keep them at the first game
// stored, the panel saying whether it does, and all games out as one file and
// back in, checked as uploads are and never overwriting a stored game unasked.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { GamePage } from './harness.mjs';
import { importSiteModule } from './site_module.mjs';
import { LOADED, RING, SAVED, buy, expectRow, load, save, useSite } from './suite.mjs';

const suite = useSite();
const { readZip, writeZip } = await importSiteModule('zip.js');

const KEPT = /^Prohlížeč slíbil uložené hry uchovat/;
const NOT_KEPT = /^Prohlížeč může uložené hry po čase nebo při nedostatku místa smazat\. .*nainstalujete .*stáhněte všechny hry/;
const UNKNOWN = /^Tento prohlížeč neříká, zda uložené hry uchová natrvalo\. .*stáhněte všechny hry/;

const line = (text) => Buffer.from(text, 'latin1');
const GAME = line('0,0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n');
// Games told apart by their capital.
const gameWith = (capital) => line(`0,0,0,0,0,0,0,0,0,${capital},"vesnice",0\r\n`);
// A game with one item per line, which the game's reader takes as well.
const BY_LINES = line('1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n47000\r\nvesnice\r\n0\r\n');

// From before the page's scripts: the browser's answer to persist() as
// `answer` says ('grant', 'deny', or 'absent' for a browser without
// navigator.storage), with the calls counted.
function answerPersist(answer) {
  window.persistCalls = 0;
  if (answer === 'absent') {
    delete Navigator.prototype.storage;
    return;
  }
  let granted = false;
  StorageManager.prototype.persisted = async () => granted;
  StorageManager.prototype.persist = async () => {
    ++window.persistCalls;
    granted = answer === 'grant';
    return granted;
  };
}

async function openAnswering(answer) {
  const context = await suite.newContext();
  await context.addInitScript(answerPersist, answer);
  return GamePage.open(context, suite.site.url);
}

const persistCalls = (page) => page.page.evaluate(() => window.persistCalls);
const keptNote = (page) => page.page.locator('#kept-note');

async function restore(page, name, buffer) {
  await page.page.evaluate(() => { document.getElementById('backup-note').hidden = true; });
  await page.page.setInputFiles('#restore', typeof buffer === 'string' ? buffer : { name, mimeType: 'application/zip', buffer });
  const note = page.page.locator('#backup-note');
  await note.waitFor();
  return note.textContent();
}

async function downloadAll(page) {
  const [download] = await Promise.all([page.page.waitForEvent('download'), page.page.click('#backup-download')]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// The store's records, read past the page.
function storedGames(page) {
  return page.page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('estranzo', 1);
    open.onsuccess = () => {
      const games = {};
      const cursor = open.result.transaction('saved-games').objectStore('saved-games').openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) {
          open.result.close();
          resolve(games);
          return;
        }
        games[cursor.result.key] = [...new Uint8Array(cursor.result.value)];
        cursor.result.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
    open.onerror = () => reject(open.error);
  }));
}

// An upload, once the store holds its bytes: the list may already show an
// older game of that name, deleted past the page.
async function uploadStored(page, name, bytes) {
  await page.page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: bytes });
  const until = Date.now() + 10000;
  while (!Buffer.from((await storedGames(page))[name] ?? []).equals(bytes)) {
    assert.ok(Date.now() < until, `${name} was not stored`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const asStored = (entries) => Object.fromEntries(entries.map(({ name, bytes }) => [name, [...bytes]]));

test('the browser is asked to keep the games at the first game stored, not before and not again, and the panel says what it answered', async () => {
  const firstStores = {
    save: (page) => page.press(['F1', ...save('hra')]),
    upload: (page) => page.upload('hra', GAME),
    restore: (page) => restore(page, 'záloha.zip', Buffer.from(writeZip([{ name: 'hra', bytes: GAME }]))),
  };
  const cases = [
    ['grant', 'save', KEPT],
    ['grant', 'restore', KEPT],
    ['deny', 'upload', NOT_KEPT],
    ['deny', 'save', NOT_KEPT],
    ['absent', 'save', UNKNOWN],
  ];
  for (const [answer, firstStore, after] of cases) {
    const what = `${answer}, first stored by ${firstStore}`;
    const page = await openAnswering(answer);
    assert.match(await keptNote(page).textContent(), answer === 'absent' ? UNKNOWN : NOT_KEPT, what);
    assert.equal(await persistCalls(page), 0, `${what}: not asked at the page's load`);

    await firstStores[firstStore](page);
    await page.page.waitForFunction((absent) => absent || window.persistCalls === 1, answer === 'absent');
    await page.page.waitForFunction((text) => new RegExp(text).test(document.getElementById('kept-note').textContent), after.source);
    assert.deepEqual(await page.savedGames(), ['hra'], what);

    // More stores in this page ask nothing more, granted or not.
    await page.press(['F1', ...save('druhá')]);
    await expectRow(page, 5, SAVED);
    await page.upload('třetí', GAME);
    assert.equal(await persistCalls(page), answer === 'absent' ? 0 : 1, what);
    assert.match(await keptNote(page).textContent(), after, what);
    assert.ok(await keptNote(page).isVisible(), what);
    assert.equal(await page.page.locator('.warning:visible').count(), 0, `${what}: no warning`);
    assert.deepEqual(page.consoleErrors, [], what);
    await page.page.context().close();
  }
});

test('the panel tells what the browser itself says, and where nothing can be stored it neither asks nor tells', async () => {
  const page = await suite.openPage();
  await page.press(['F1', ...save('hra')]);
  await expectRow(page, 5, SAVED);
  const kept = await page.page.evaluate(() => navigator.storage.persisted());
  await page.page.waitForFunction((yes) => document.getElementById('kept-note').dataset.kept === (yes ? 'yes' : 'no'), kept);

  const context = await suite.newContext();
  await context.addInitScript(answerPersist, 'grant');
  await context.addInitScript(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  });
  const blocked = await GamePage.open(context, suite.site.url);
  await blocked.press(['F1', ...save('hra')]);
  await expectRow(blocked, 5, SAVED);
  assert.equal(await persistCalls(blocked), 0);
  assert.ok(await keptNote(blocked).isHidden());
});

test('all games out as one file, offline too, and back into a fresh browser: the same names and bytes, and they load', async () => {
  const page = await suite.openPage();
  assert.ok(await page.page.locator('#backup-download').isDisabled(), 'nothing to take out yet');
  await page.press(['F1', ...buy(RING), ...save('žluťoučký kůň'), 'F1']);
  // Behind its twelfth item a game may hold any bytes, and they travel too.
  await page.upload('všechny bajty', Buffer.concat([GAME, Buffer.from(Array.from({ length: 256 }, (_, i) => i))]));
  await page.upload('po řádcích', BY_LINES);
  await page.upload('a, b', GAME);
  const names = ['a, b', 'po řádcích', 'všechny bajty', 'žluťoučký kůň'];
  assert.deepEqual(await page.savedGames(), names);
  const each = {};
  for (const name of names) each[name] = [...await page.download(name)];

  // The backup's code comes at its first use, from the offline copy when there is no network.
  await page.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
  await page.page.context().setOffline(true);
  const backup = await downloadAll(page);
  await page.page.context().setOffline(false);
  assert.match(backup.name, /^estranzo-hry-\d{4}-\d\d-\d\d\.zip$/);
  assert.deepEqual(asStored(readZip(new Uint8Array(backup.bytes), { maxEntries: 10 })), each);

  const fresh = await suite.openPage();
  const told = await restore(fresh, backup.name, backup.bytes);
  assert.equal(told, 'Ze zálohy jsou nahrány 4 hry.');
  assert.equal(await fresh.page.locator('#backup-note .warning').count(), 0, 'nothing in red');
  await fresh.page.locator('#saved-games .name', { hasText: 'žluťoučký kůň' }).waitFor();
  assert.deepEqual(await fresh.savedGames(), names);
  for (const name of names) assert.deepEqual([...await fresh.download(name)], each[name], name);
  assert.deepEqual(await storedGames(fresh), each);
  await fresh.press(['F1', ...load('žluťoučký kůň')]);
  await expectRow(fresh, 5, LOADED);
  // Put back again, nothing changes and nothing is asked.
  assert.equal(await restore(fresh, backup.name, backup.bytes),
    'Ze zálohy je nahráno 0 her. Beze změny, stejné jako v záloze: „a, b“, „po řádcích“, „všechny bajty“, „žluťoučký kůň“.');
  assert.deepEqual(fresh.consoleErrors, []);
});

test('a damaged, oversized or foreign file stores nothing and says why; in a sound backup only the games an upload would refuse are left out, each named', async () => {
  const page = await suite.openPage();
  const good = Buffer.from(writeZip([{ name: 'dobrá', bytes: GAME }, { name: 'druhá', bytes: GAME }]));
  const damaged = Buffer.from(good);
  damaged[30 + Buffer.byteLength('dobrá') + 5] ^= 0x01;
  const compressed = Buffer.from(good);
  compressed.writeUInt16LE(8, 8);
  compressed.writeUInt16LE(8, compressed.readUInt32LE(compressed.length - 6) + 10);
  const folder = mkdtempSync(join(tmpdir(), 'estranzo-backup-'));
  const huge = join(folder, 'obrovská.zip');
  writeFileSync(huge, Buffer.concat([good, Buffer.alloc(64 * 1024 * 1024)]));
  const refusedWhole = [
    ['poškozená.zip', damaged, /^Soubor „poškozená\.zip“ je poškozený nebo pozměněný\. Nic z něj nebylo nahráno\.$/],
    ['komprimovaná.zip', compressed, /^Soubor „komprimovaná\.zip“ je komprimovaný\. .*Nic z něj nebylo nahráno\.$/],
    ['hra', GAME, /^Soubor „hra“ není záloha her: nahrát lze soubor ZIP, jaký stránka stahuje tlačítkem „Stáhnout všechny hry“\. Nic/],
    ['dvakrát.zip', Buffer.from(writeZip([{ name: 'dobrá', bytes: GAME }, { name: 'dobrá', bytes: GAME }])), /^V souboru „dvakrát\.zip“ je hra „dobrá“ dvakrát a nelze poznat, která platí\. Nic/],
    ['obrovská.zip', huge, /^Soubor „obrovská\.zip“ je na zálohu her příliš velký: má 67\s109\s\d{3} bajtů, smí mít nejvýše 64 MiB\. Nic/],
  ];
  for (const [name, file, why] of refusedWhole) {
    const told = await restore(page, name, file);
    assert.match(told, why, name);
    assert.match(told, /Nic z něj nebylo nahráno\.$/, name);
    assert.equal(await page.page.locator('#backup-note .warning').textContent(), told, `${name}: all of it in red`);
  }
  // A store the browser finds full takes none of a sound backup (its quota set through DevTools).
  const origin = new URL(suite.site.url).origin;
  const devTools = await page.page.context().newCDPSession(page.page);
  await devTools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  assert.equal(await restore(page, 'dobrá.zip', Buffer.from(writeZip(Array.from({ length: 50 }, (_, i) => ({ name: `hra${i}`, bytes: GAME }))))),
    'Nic ze zálohy se neuložilo: úložiště prohlížeče je plné. Smažte některou uloženou hru a zkuste to znovu.');
  await devTools.send('Storage.overrideQuotaForOrigin', { origin });
  assert.deepEqual(await storedGames(page), {});
  assert.deepEqual(await page.savedGames(), []);

  const mixed = Buffer.from(writeZip([
    { name: 'dobrá', bytes: GAME },
    { name: 'hra€', bytes: GAME },
    { name: 'velká', bytes: new Uint8Array(64 * 1024 + 1) },
    { name: 'hry/', bytes: new Uint8Array(0) },
    { name: 'hry/jiná', bytes: GAME },
    { name: '.estranzo-Ab12Cd', bytes: GAME },
    { name: '..', bytes: GAME },
    { name: 'řádek\nhra', bytes: GAME },
    { name: 'nehra', bytes: line('Ahoj\r\n') },
    { name: 'po řádcích', bytes: BY_LINES },
  ]));
  const told = await restore(page, 'smíšená.zip', mixed);
  assert.match(told, /^Ze zálohy jsou nahrány 2 hry\. Nenahráno: /);
  assert.match(await page.page.locator('#backup-note .warning').textContent(), /^Nenahráno: /);
  for (const why of [/„hra€“: Znak „€“ ve hře napsat nelze/, /Soubor „velká“ nevypadá jako uložená hra/,
    /„hry\/“ je složka nebo leží ve složce/, /„hry\/jiná“ je složka nebo leží ve složce/,
    /Název „\.estranzo-Ab12Cd“ patří dočasným souborům/, /Název „\.\.“ označuje složku/, /konec řádku/,
    /Soubor „nehra“ nevypadá jako uložená hra: položka 2 z 12 se v něm nedá přečíst/]) {
    assert.match(told, why);
  }
  assert.deepEqual(await storedGames(page), { dobrá: [...GAME], 'po řádcích': [...BY_LINES] });
  await page.page.locator('#saved-games .name', { hasText: 'dobrá' }).waitFor();
  assert.deepEqual(page.consoleErrors, []);
});

test('a stored game with other bytes is replaced only when the player says so, in one question, and one saved meanwhile in another tab is kept', async () => {
  const context = await suite.newContext();
  const page = await GamePage.open(context, suite.site.url);
  const other = await GamePage.open(context, suite.site.url);
  const mine = { a: gameWith(1), b: gameWith(2), c: gameWith(3) };
  for (const [name, bytes] of Object.entries(mine)) await page.upload(name, bytes);
  const backup = Buffer.from(writeZip([
    { name: 'a', bytes: gameWith(11) },
    { name: 'b', bytes: mine.b },
    { name: 'c', bytes: gameWith(33) },
    { name: 'nová', bytes: gameWith(4) },
    { name: 'pozdní', bytes: gameWith(5) },
  ]));

  // Declined: the stored games stay as they were, the new ones come in.
  const questions = [];
  page.page.on('dialog', async (dialog) => {
    questions.push(dialog.message());
    // While the question is open, the other tab saves a game the backup also holds.
    if (questions.length === 2) await uploadStored(other, 'pozdní', gameWith(6));
    await (questions.length === 1 ? dialog.dismiss() : dialog.accept());
  });
  const declined = await restore(page, 'záloha.zip', backup);
  assert.deepEqual(questions, ['Tyto hry už tu jsou uložené a v záloze jsou jiné: „a“, „c“.\n\n' +
    'OK: nahradit je hrami ze zálohy.\nZrušit: ponechat je, jak jsou, a nahrát jen ostatní.']);
  assert.equal(declined, 'Ze zálohy jsou nahrány 2 hry. Ponechány, jak byly: „a“, „c“. Beze změny, stejné jako v záloze: „b“.');
  const kept = await storedGames(page);
  assert.deepEqual(kept, { a: [...mine.a], b: [...mine.b], c: [...mine.c], nová: [...gameWith(4)], pozdní: [...gameWith(5)] });

  // Accepted: those asked about are replaced; the one the other tab saved
  // while the question was open was never asked about and stays.
  await other.page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('estranzo', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('saved-games', 'readwrite');
      tx.objectStore('saved-games').delete('pozdní');
      tx.oncomplete = () => resolve();
    };
  }));
  const accepted = await restore(page, 'záloha.zip', backup);
  assert.equal(questions.length, 2);
  assert.match(questions[1], /^Tyto hry už tu jsou uložené a v záloze jsou jiné: „a“, „c“\./);
  assert.equal(accepted, 'Ze zálohy jsou nahrány 2 hry. Nahrazeny: „a“, „c“. Ponechány, jak byly: „pozdní“. Beze změny, stejné jako v záloze: „b“, „nová“.');
  assert.deepEqual(await storedGames(page), {
    a: [...gameWith(11)], b: [...mine.b], c: [...gameWith(33)], nová: [...gameWith(4)], pozdní: [...gameWith(6)],
  });
  await other.page.locator('#saved-games .name', { hasText: 'pozdní' }).waitFor();
  assert.deepEqual(page.consoleErrors, []);
});
