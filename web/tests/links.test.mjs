// A saved game carried by a link: shared from one browser, taken in another
// with the same bytes under a name the player confirms, never over a stored
// game unasked, refused when the link is broken, cut, altered, too big or no
// game; its QR code reads back as the link, and --help's command makes the
// terminal program's file of it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import jsQR from 'jsqr';

import { GamePage, pressBoth } from './harness.mjs';
import { BINARY, LOADED, RING, CARAVAN, SITE, buy, expectRow, load, save, useSite } from './suite.mjs';
import { serveSite } from '../serve.mjs';
import { importSiteModule } from './site_module.mjs';

const suite = useSite();
// The site as its own server sends it, content policy and all.
let site;
before(async () => {
  site = await serveSite(SITE);
});
after(() => site?.close());

// The site's CRC-32, held to the standard's check value in archive.test.mjs
// (node:zlib has none before Node 20.15; Debian 12's Node is 18).
const { crc32 } = await importSiteModule('zip.js');

const GAME = Buffer.from('1,0,8,0,0,0,0,0,0,40000,"m\xd8sto",0\r\n', 'latin1');
const checkOf = (bytes) => crc32(bytes).toString(16).padStart(8, '0');
// The fragment of a link to `bytes` as the page makes it, the name already encoded.
const fragmentOf = (bytes, name) => `game=${bytes.toString('base64url')}&name=${name}&check=${checkOf(bytes)}`;

async function newContext({ clipboard = true } = {}) {
  const context = await suite.newContext();
  if (clipboard) await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url });
  await context.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
  });
  return context;
}

async function storedGames(page) {
  return page.page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('estranzo', 1);
    open.onsuccess = () => {
      const store = open.result.transaction('saved-games').objectStore('saved-games');
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        open.result.close();
        resolve(Object.fromEntries(keys.result.map((key, i) => [key, Array.from(new Uint8Array(values.result[i]))])));
      };
      values.onerror = () => reject(values.error);
    };
    open.onerror = () => reject(open.error);
  }));
}

// The share dialog of a listed game, once it has drawn its code; the link it gives.
async function share(page, name) {
  await page.page.locator('#saved-games li', { hasText: name }).locator('button.share').click();
  await page.page.locator('#share .code > *').first().waitFor();
  return page.page.locator('#share input').inputValue();
}

// What a camera would read: a drawn QR code decoded from its pixels.
async function readQrCode(page, selector = '#share canvas') {
  const image = await page.page.evaluate((which) => {
    const canvas = document.querySelector(which);
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
    return { data: btoa(binary), width, height };
  }, selector);
  return jsQR(new Uint8ClampedArray(Buffer.from(image.data, 'base64')), image.width, image.height)?.data ?? null;
}

// Opens a link in a page already showing the site, as a second link opened in its tab would.
async function openInPlace(page, link) {
  await page.page.evaluate((fragment) => { location.hash = fragment; }, link.slice(link.indexOf('#')));
}

const offer = (page) => page.page.locator('.link-offer').first();

test('a game shared as a link opens in another browser with the same bytes, once, under the name the player confirms', async () => {
  const from = await GamePage.open(await newContext(), site.url);
  await from.press(['F1', ...buy(RING), ...buy(CARAVAN), ...save('můj cirkus'), 'F1']);
  const saved = await from.download('můj cirkus');
  const link = await share(from, 'můj cirkus');
  assert.equal(link, `${site.url}#${fragmentOf(saved, 'm%C5%AFj%20cirkus')}`);
  assert.equal(await from.page.evaluate(() => navigator.clipboard.readText()), link);
  assert.match(await from.page.locator('#share .copied').textContent(), /zkopírovaný do schránky/);
  assert.equal(await readQrCode(from), link);
  await from.page.locator('#share button.close').click();
  await from.page.locator('#share').waitFor({ state: 'detached' });
  assert.equal(await from.page.evaluate(() => document.activeElement?.closest('#terminal') !== null), true, 'the screen has the focus again');

  const receiving = await newContext();
  // The first game stored asks the browser to keep the games for good, one from a link too.
  await receiving.addInitScript(() => {
    window.persistCalls = 0;
    StorageManager.prototype.persist = async () => ++window.persistCalls > 0;
  });
  const to = await GamePage.open(receiving, link);
  await offer(to).waitFor();
  assert.equal(to.page.url(), site.url, 'the fragment left the address');
  assert.match(await offer(to).textContent(), new RegExp(`Odkaz přináší uloženou hru „můj cirkus“ \\(${saved.length} B\\)\\.`));
  assert.equal(await offer(to).locator('input').inputValue(), 'můj cirkus');
  assert.deepEqual(await storedGames(to), {}, 'nothing stored before the player says so');
  await offer(to).locator('button.keep').click();
  await to.page.locator('#saved-games .name', { hasText: 'můj cirkus' }).waitFor();
  assert.match(await to.page.locator('.link-note').textContent(), /„můj cirkus“ z odkazu je uložena/);
  await to.page.waitForFunction(() => window.persistCalls === 1);
  assert.ok((await to.download('můj cirkus')).equals(saved), 'the same bytes');
  await to.press(['F1', ...load('můj cirkus')]);
  await expectRow(to, 5, LOADED);

  await to.reload();
  assert.equal(await offer(to).count(), 0, 'a reload offers nothing');
  for (const page of [from, to]) {
    assert.deepEqual(page.consoleErrors, []);
    assert.deepEqual(page.foreignRequests, []);
    assert.deepEqual(await page.page.evaluate(() => window.violations), []);
  }
});

test('a link whose name is taken proposes a free one, and a stored game is replaced only when the player says so', async () => {
  const page = await GamePage.open(await newContext(), site.url);
  const other = Buffer.from('0,0,0,0,0,0,0,0,0,1,"vesnice",0\r\n', 'latin1');
  await page.upload('hra', other);
  await page.upload('hra (2)', other);
  const link = `${site.url}#${fragmentOf(GAME, 'hra')}`;
  const questions = [];
  const replies = [];
  page.page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    return replies.shift() ? dialog.accept() : dialog.dismiss();
  });

  await openInPlace(page, link);
  await offer(page).waitFor();
  assert.equal(await page.page.evaluate(() => location.hash), '');
  assert.match(await offer(page).textContent(), /už tu je uložena, proto je navržen jiný název/);
  assert.equal(await offer(page).locator('input').inputValue(), 'hra (3)');
  await offer(page).locator('button.keep').click();
  await page.page.locator('#saved-games .name', { hasText: 'hra (3)' }).waitFor();
  assert.deepEqual(questions, []);

  // The player types a stored game's name: asked, and "no" keeps both games and the offer.
  await openInPlace(page, link);
  await offer(page).locator('input').fill('hra');
  replies.push(false);
  await offer(page).locator('button.keep').click();
  await page.page.waitForFunction(() => !document.activeElement?.closest('#panel'));
  assert.deepEqual(questions, ['Hra „hra“ už je uložena. Nahradit ji hrou z odkazu?']);
  let stored = await storedGames(page);
  assert.deepEqual(Buffer.from(stored.hra), other);
  assert.equal(await offer(page).count(), 1);
  // A name the game could not type is refused in the offer.
  await offer(page).locator('input').fill('a/b');
  await offer(page).locator('button.keep').click();
  assert.match(await offer(page).locator('.warning').textContent(), /lomítko/);
  await offer(page).locator('input').fill('hra');
  replies.push(true);
  await offer(page).locator('button.keep').click();
  await page.page.locator('.link-note', { hasText: '„hra“ z odkazu je uložena' }).waitFor();
  stored = await storedGames(page);
  assert.deepEqual(Object.keys(stored).sort(), ['hra', 'hra (2)', 'hra (3)']);
  assert.deepEqual(Buffer.from(stored.hra), GAME);
  assert.deepEqual(Buffer.from(stored['hra (2)']), other);

  // A full store: the offer says so and stays, to be taken once there is room.
  await openInPlace(page, link);
  await page.page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.restoreStorage = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = () => { throw new DOMException('no room', 'QuotaExceededError'); };
  });
  await offer(page).locator('button.keep').click();
  await offer(page).locator('.warning').waitFor();
  assert.match(await offer(page).locator('.warning').textContent(), /^Hru „hra \(4\)“ se nepodařilo uložit: úložiště prohlížeče je plné/);
  await page.page.evaluate(() => window.restoreStorage());
  assert.deepEqual(Object.keys(await storedGames(page)).sort(), ['hra', 'hra (2)', 'hra (3)']);

  // Discarded: nothing stored.
  await offer(page).locator('button.discard').click();
  assert.equal(await offer(page).count(), 0);
  assert.deepEqual(Object.keys(await storedGames(page)).sort(), ['hra', 'hra (2)', 'hra (3)']);
  assert.deepEqual(page.consoleErrors, []);
});

// The wages 560, as a cut or a changed character of a link without its check
// would have made them: 56, or 561.
const WAGES = Buffer.from('1,1,8,2,4,3,2,2,7,12345.5,"m\xd8sto",560\r\n', 'latin1');
const BASE64URL = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

test('a broken, cut, altered, oversized or unreadable link says why and stores nothing; one at the size limit is offered', async () => {
  const page = await GamePage.open(await newContext(), site.url);
  const game = GAME.toString('base64url');
  const check = checkOf(GAME);
  const wages = fragmentOf(WAGES, 'hra');
  const wagesGame = WAGES.toString('base64url');
  // Four characters less are whole bytes: the line without its "0\r\n".
  const cutGame = wagesGame.slice(0, -4);
  assert.equal(Buffer.from(cutGame, 'base64url').toString('latin1'), '1,1,8,2,4,3,2,2,7,12345.5,"m\xd8sto",56');
  // Character 49 holds the last bit of the wages' "0".
  const alteredGame = wagesGame.slice(0, 49) + BASE64URL[BASE64URL.indexOf(wagesGame[49]) ^ 0x10] + wagesGame.slice(50);
  assert.equal(Buffer.from(alteredGame, 'base64url').toString('latin1'), '1,1,8,2,4,3,2,2,7,12345.5,"m\xd8sto",561\r\n');
  const broken = /poškozený nebo neúplný/;
  const refused = [
    // Cut by a messenger: anywhere, the check loses digits or goes.
    [wages.slice(0, -1), broken],
    [wages.slice(0, wages.indexOf('&check=')), broken],
    [wages.slice(0, wages.indexOf('&check=') + 7), broken],
    [`game=${cutGame}`, broken],
    [`game=${cutGame}&name=hra`, broken],
    // One character changed: the bytes still decode, the check does not match.
    [`game=${alteredGame}&name=hra&check=${checkOf(WAGES)}`, broken],
    [`game=${wagesGame}&name=hra&check=${checkOf(WAGES).replace(/.$/, (d) => (d === '0' ? '1' : '0'))}`, broken],
    [`game=${wagesGame}&name=hra&check=${checkOf(WAGES).toUpperCase()}`, broken],
    // A link of the page before it had a check.
    [`game=${game}&name=hra`, broken],
    [`game=${game.slice(0, 10)}!${game.slice(11)}&name=hra&check=${check}`, broken],
    [`game=${game.slice(0, 10)}%41${game.slice(11)}&name=hra&check=${check}`, broken],
    // 41 bytes are 55 characters; 57 are no bytes' encoding
    [`game=${game}xy&name=hra&check=${check}`, broken],
    // "MQ" is 1 with stray bits: "Mg" would not decode to it
    [`game=MR&name=hra&check=${checkOf(Buffer.from('1'))}`, broken],
    [`game=${game}&check=${check}`, broken],
    [`game=${game}&name&check=${check}`, broken],
    ['name=hra&game&check', broken],
    [`game=${game}&name=hra&check=${check}&game=${game}`, broken],
    [`game=${game}&name=hra&check=${check}&extra=1`, broken],
    [`game=${game}&name=%E0%A4%A&check=${check}`, broken],
    [fragmentOf(GAME, 'a%2Fb'), /lomítko/],
    [fragmentOf(GAME, ''), /prázdný/],
    [fragmentOf(GAME, '%E2%82%AC'), /Znak „€“ ve hře napsat nelze/],
    [fragmentOf(Buffer.alloc(64 * 1024 + 1, 0x31), 'velk%C3%A1'), /nejvýše 64 KiB/],
    // Refused by its length, before it is decoded (the browser keeps addresses under 2 MB).
    [`game=${'A'.repeat(1536 * 1024)}&name=obrovsk%C3%A1&check=${check}`, /nejvýše 64 KiB/],
    // Whole and checked, but no game: the game's own reader says so.
    [fragmentOf(Buffer.from('Ahoj\r\n'), 'pozdrav'), /^Soubor „pozdrav“ nevypadá jako uložená hra: položka 2 z 12 se v něm nedá přečíst/],
    [fragmentOf(Buffer.alloc(0), 'nic'), /^Soubor „nic“ nevypadá jako uložená hra: je prázdný/],
  ];
  for (const [fragment, why] of refused) {
    await openInPlace(page, `#${fragment}`);
    const note = page.page.locator('.link-note.warning').first();
    await note.waitFor({ timeout: 5000 }).catch(() => assert.fail(`no note for ${fragment.slice(0, 80)}`));
    assert.match(await note.textContent(), why, fragment.slice(0, 80));
    assert.equal(await page.page.evaluate(() => location.hash), '', fragment.slice(0, 80));
    assert.equal(await offer(page).count(), 0, fragment.slice(0, 80));
    await page.page.evaluate(() => document.getElementById('link-offers').replaceChildren());
  }
  // A fragment that carries no game is not the page's business.
  await openInPlace(page, '#nahoru');
  assert.equal(await page.page.evaluate(() => location.hash), '#nahoru');
  assert.equal(await page.page.locator('#link-offers > *').count(), 0);
  assert.deepEqual(await storedGames(page), {});

  // The cut and the altered games are games: only their checks kept them out.
  for (const bytes of [Buffer.from(cutGame, 'base64url'), Buffer.from(alteredGame, 'base64url')]) {
    await openInPlace(page, `#${fragmentOf(bytes, 'hra')}`);
    await offer(page).waitFor();
    await page.page.evaluate(() => document.getElementById('link-offers').replaceChildren());
  }
  const limit = Buffer.concat([WAGES, Buffer.alloc(64 * 1024 - WAGES.length, 0x20)]);
  await openInPlace(page, `#${fragmentOf(limit, 'na%20hran%C4%9B')}`);
  await offer(page).locator('button.keep').click();
  await page.page.locator('#saved-games .name', { hasText: 'na hraně' }).waitFor();
  assert.ok(Buffer.from((await storedGames(page))['na hraně']).equals(limit));
  assert.deepEqual(page.consoleErrors, []);
});

test('where the clipboard is refused the link stands selected; the share sheet gets it; a link too long for a QR code says so', async () => {
  const context = await newContext({ clipboard: false });
  await context.addInitScript(() => {
    window.shared = [];
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError'));
    navigator.share = (data) => {
      window.shared.push(data);
      return Promise.resolve();
    };
  });
  const page = await GamePage.open(context, site.url);
  await page.upload('hra', GAME);
  const link = await share(page, 'hra');
  assert.match(await page.page.locator('#share .copied').textContent(), /nepodařilo: je označený v poli výše/);
  assert.deepEqual(await page.page.evaluate(() => {
    const field = document.activeElement;
    return [field.matches('#share input'), field.selectionStart, field.selectionEnd, field.value.length];
  }), [true, 0, link.length, link.length]);
  await page.page.locator('#share button.share').click();
  assert.deepEqual(await page.page.evaluate(() => window.shared), [{ title: 'estranzo: hra „hra“', url: link }]);
  await page.page.keyboard.press('Escape');
  await page.page.locator('#share').waitFor({ state: 'detached' });

  await page.upload('velká', Buffer.concat([GAME, Buffer.alloc(4000, 0x20)]));
  await share(page, 'velká');
  assert.match(await page.page.locator('#share .code').textContent(), /příliš dlouhý/);
  assert.equal(await page.page.locator('#share canvas').count(), 0);
  assert.deepEqual(page.consoleErrors, []);
});

test('QR codes of links from short to the longest that fit read back exactly', async () => {
  const page = await GamePage.open(await newContext(), site.url);
  // From version 1 to 40, M where it fits and L beyond (2331 and 2953 bytes at version 40).
  for (const length of [17, 150, 600, 1500, 2331, 2332, 2953]) {
    const text = `${site.url}#game=${'x'.repeat(length)}`.slice(0, length);
    const version = await page.page.evaluate(async (t) => {
      const { drawQrCode } = await import('./qr_code.js');
      document.querySelector('#qr-test')?.remove();
      const canvas = Object.assign(document.createElement('canvas'), { id: 'qr-test' });
      document.body.append(canvas);
      return drawQrCode(canvas, t) ? Number(canvas.dataset.version) : null;
    }, text);
    assert.ok(version >= 1 && version <= 40, `${length}: version ${version}`);
    assert.equal(await readQrCode(page, '#qr-test'), text, `${length} bytes, version ${version}`);
  }
  assert.equal(await page.page.evaluate(async () => (await import('./qr_code.js')).drawQrCode(document.createElement('canvas'), 'x'.repeat(2954))), false);
});

// The commands --help gives for a link, with the link in place of its ODKAZ.
function helpsCommand(link) {
  const help = execFileSync(BINARY, ['--help'], { encoding: 'utf8', env: { ...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' } });
  const lines = help.split('\n');
  const first = lines.findIndex((line) => line.includes('#game=...&name=...&check=...'));
  assert.ok(first >= 0, help);
  const command = lines.slice(first + 1, lines.indexOf('', first)).join('\n');
  assert.match(command, /'ODKAZ'/);
  return command.replace('ODKAZ', link);
}

test('the link\'s game, made a file by the command --help gives, loads in the terminal program as in the page, screen for screen', async () => {
  const from = await GamePage.open(await newContext(), site.url);
  await from.press(['F1', ...buy(RING), ...buy(CARAVAN), ...save('z webu'), 'F1']);
  const saved = await from.download('z webu');
  const link = await share(from, 'z webu');

  const terminal = suite.startTerminal();
  execFileSync('bash', ['-c', helpsCommand(link)], { cwd: terminal.folder });
  assert.ok(readFileSync(join(terminal.folder, 'hra')).equals(saved), 'the same bytes');
  // Also from the fragment alone, and from a name with a quote in it.
  const quoted = await GamePage.open(await newContext(), site.url);
  await quoted.upload("Jan's", saved);
  const quotedLink = await share(quoted, "Jan's");
  assert.match(quotedLink, /&name=Jan%27s&check=[0-9a-f]{8}$/);
  assert.ok(execFileSync('bash', ['-c', helpsCommand(quotedLink.slice(quotedLink.indexOf('#') + 1)).replace('> hra', '')]).equals(saved));

  // The page takes the link under the command's file name.
  const to = await GamePage.open(await newContext(), link);
  await offer(to).locator('input').fill('hra');
  await offer(to).locator('button.keep').click();
  await to.page.locator('#saved-games .name', { hasText: 'hra' }).waitFor();
  await terminal.waitForRowContaining('E S T R A N Z O');
  await pressBoth(to, terminal, ['F1', ...load('hra'), 'F1', '5', 'Enter'], assert);
  await expectRow(to, 10, ' Manéž                 1');
});
