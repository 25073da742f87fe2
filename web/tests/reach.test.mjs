// The page for every player, in headless Chromium: offline after one visit and
// installable, played by taps on a phone, read by a screen reader, with help,
// and drawn by WebGL where it can be without moving or resizing the screen.
// ESTRANZO_SITE is the built site.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { GamePage, launchBrowser } from './harness.mjs';
import { serveSite } from '../serve.mjs';

const SITE = process.env.ESTRANZO_SITE;
const MENU_TITLE = ' RIDIZA ESTRANZO SIMULÁTOR - hlavní menu';

let browser;
let site;
const folders = [];

before(async () => {
  assert.ok(SITE, 'ESTRANZO_SITE names the built site');
  browser = await launchBrowser();
  site = await serveSite(SITE);
});

after(async () => {
  await browser?.close();
  await site?.close();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// A copy of the site, to serve, stop or change without touching the build.
function siteCopy() {
  const folder = mkdtempSync(join(tmpdir(), 'estranzo-site-'));
  folders.push(folder);
  cpSync(SITE, folder, { recursive: true });
  return folder;
}

function assertClean(game) {
  assert.deepEqual(game.consoleErrors, [], 'no console error');
  assert.deepEqual(game.foreignRequests, [], 'no request leaves the site');
}

// Once the service worker has cached the site and controls the page.
async function waitUntilKept(game) {
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
}

test('after one visit a deeper address gets the server\'s answer, or a plain 404 offline, never the page; the worker takes the loaded files from the HTTP cache', async () => {
  const folder = siteCopy();
  const log = [];
  const server = await serveSite(folder, { log });
  const context = await browser.newContext();
  const game = await GamePage.open(context, server.url);
  const title = await game.rows();
  await waitUntilKept(game);
  // What the page loaded before it registered the worker is in the HTTP cache:
  // the worker's install revalidates it (304) rather than fetching it again.
  const registered = log.findIndex(([path]) => path === '/service-worker.js');
  assert.ok(registered > 0, 'the worker was fetched');
  const loaded = new Set(log.slice(0, registered).filter(([, status]) => status === 200).map(([path]) => path));
  assert.ok(loaded.has('/') && loaded.has('/estranzo.wasm'), [...loaded].join());
  const again = log.slice(registered).filter(([path, status]) => status === 200 && loaded.has(path)).map(([path]) => path);
  assert.deepEqual(again, [], 'no file the page had loaded comes a second time');

  const deeper = new URL('a/b', server.url).href;
  const online = await game.page.goto(deeper);
  assert.equal(online.status(), 404);
  assert.ok(!(await game.page.content()).includes('xterm'), 'not the page');
  await server.close();
  const offline = await game.page.goto(deeper);
  assert.equal(offline.status(), 404);
  assert.equal((await game.page.locator('body').innerText()).trim(), 'Nenalezeno.');
  // The page's own address, with a query or by name, still starts from the cache.
  for (const address of ['?x=1', 'index.html']) {
    await game.load(() => game.page.goto(new URL(address, server.url).href));
    assert.deepEqual(await game.rows(), title, address);
  }
  await context.close();
});

test('after one visit the game starts with the server stopped, help included, and a new build replaces the old cache', async () => {
  const folder = siteCopy();
  let server = await serveSite(folder);
  const context = await browser.newContext();
  const game = await GamePage.open(context, server.url);
  await waitUntilKept(game);
  const title = await game.rows();
  const port = new URL(server.url).port;
  await server.close();

  await game.reload();
  assert.deepEqual(await game.rows(), title, 'the title screen, from the cache');
  await game.page.click('#help-button');
  await game.page.locator('#help .manual').first().waitFor();
  await game.page.click('#help .close');
  await game.page.waitForFunction(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
  await game.press(['F1']);
  assert.equal((await game.rows())[1], MENU_TITLE);

  // A new build: another worker with another cache, served on the same address.
  const worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
  const oldCache = worker.match(/const CACHE = '([^']+)'/)[1];
  writeFileSync(join(folder, 'service-worker.js'), worker.replace(oldCache, 'estranzo-newbuild'));
  for (const suffix of ['.gz', '.br']) unlinkSync(join(folder, 'service-worker.js' + suffix));
  server = await serveSite(folder, { port: Number(port) });
  try {
    await game.reload();
    const offer = game.page.locator('#update-offer');
    await offer.waitFor({ state: 'visible' });
    assert.ok((await game.page.evaluate(() => caches.keys())).includes(oldCache), 'the old cache serves until the player agrees');
    const other = await GamePage.open(context, server.url);
    await other.page.locator('#update-offer').waitFor({ state: 'visible' });
    await Promise.all([game.page.waitForEvent('load'), offer.locator('button').click()]);
    await game.settled();
    await game.page.waitForFunction(() => caches.keys().then((names) => names.join() === 'estranzo-newbuild'));
    assert.ok(await offer.isHidden());
    // The other tab's offer, taken after this one let the new version in, still leads to it.
    await Promise.all([other.page.waitForEvent('load'), other.page.locator('#update-offer button').click()]);
    await other.settled();
    assert.ok(await other.page.locator('#update-offer').isHidden());
    assert.ok(await other.page.evaluate(() => navigator.serviceWorker.controller !== null));
    assertClean(other);
  } finally {
    await server.close();
  }
  assertClean(game);
  await context.close();
});

test('the page plays under the content policy its server sends, with no violation, and the policy holds', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  const page = await context.newPage();
  const response = await page.goto(site.url);
  const headers = response.headers();
  assert.match(headers['content-security-policy'], /script-src 'self' 'wasm-unsafe-eval';/);
  assert.match(headers['content-security-policy'], /frame-ancestors 'none'/);
  assert.equal(headers['referrer-policy'], 'no-referrer');
  assert.equal(headers['x-frame-options'], 'DENY');
  const game = new GamePage(page, site.url);
  await game.settled();
  await waitUntilKept(game);
  await game.press(['F1']);
  assert.equal((await game.rows())[1], MENU_TITLE);
  await page.click('#help-button');
  await page.locator('#help .manual').first().waitFor();
  await page.click('#help .close');
  await game.press(['1']);
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  // The listener hears what the policy blocks: an inline script does not run.
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true';
    document.body.append(script);
    return new Promise((resolve) => setTimeout(() => resolve(window.inlineRan === true), 100));
  });
  assert.equal(ran, false);
  assert.deepEqual(await page.evaluate(() => window.violations.map((v) => v.split(' ')[0])), ['script-src-elem']);
  assert.deepEqual(game.consoleErrors.filter((text) => !text.includes('Content Security Policy')), []);
  await context.close();
});

test('the manifest and its icons are valid, and the page has a favicon, a description, a theme colour and a <noscript> text', async () => {
  const context = await browser.newContext();
  const game = await GamePage.open(context, site.url);
  const found = await game.page.evaluate(async () => {
    const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
    const manifestUrl = link('manifest');
    const manifest = await (await fetch(manifestUrl)).json();
    const icons = await Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve({ sizes: icon.sizes, type: icon.type, width: image.naturalWidth, height: image.naturalHeight });
      image.onerror = () => resolve({ sizes: icon.sizes, failed: true });
      image.src = new URL(icon.src, manifestUrl).href;
    })));
    const favicon = link('icon');
    return {
      manifest,
      icons,
      favicon,
      faviconStatus: (await fetch(favicon)).status,
      description: document.querySelector('meta[name="description"]')?.content,
      themeColor: document.querySelector('meta[name="theme-color"]')?.content,
      noscript: document.querySelector('#screen noscript')?.textContent,
    };
  });
  const { manifest } = found;
  assert.equal(manifest.lang, 'cs');
  assert.match(manifest.name, /estranzo/);
  assert.match(manifest.name, /cirkus/);
  assert.match(manifest.description, /ředitel/);
  assert.equal(manifest.start_url, './');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  for (const size of [192, 512]) {
    assert.deepEqual(found.icons.find((icon) => icon.sizes === `${size}x${size}`),
      { sizes: `${size}x${size}`, type: 'image/png', width: size, height: size }, `the ${size} px icon`);
  }
  assert.ok(!found.favicon.startsWith('data:'), 'a real favicon');
  assert.equal(found.faviconStatus, 200);
  assert.match(found.description, /cestovního cirkusu/);
  assert.equal(found.themeColor, manifest.theme_color);
  assert.match(found.noscript, /JavaScript/);
  assertClean(game);
  await context.close();
});

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

async function tap(game, keys) {
  for (const key of keys) {
    const name = { Enter: 'Enter', Backspace: 'Backspace: smazat znak', Escape: 'Esc: smazat odpověď', Left: 'Šipka vlevo', Right: 'Šipka vpravo' }[key] ?? key;
    await game.page.getByRole('button', { name, exact: true }).tap();
    await game.settled();
  }
}

async function box(game, selector) {
  return game.page.locator(selector).evaluate((element) => element.getBoundingClientRect().toJSON());
}

test('a phone without JavaScript gets the note that says why, and no keypad whose keys would do nothing', async () => {
  for (const javaScriptEnabled of [true, false]) {
    const context = await browser.newContext({ ...PHONE, javaScriptEnabled });
    const page = await context.newPage();
    await page.goto(site.url);
    // The note's paragraph exists only where <noscript> is parsed as markup.
    const seen = { keypad: await page.locator('#keypad').isVisible(), note: await page.locator('#screen .warning').isVisible() };
    assert.deepEqual(seen, { keypad: javaScriptEnabled, note: !javaScriptEnabled }, `JavaScript ${javaScriptEnabled ? 'on' : 'off'}`);
    await context.close();
  }
});

test('a 390 x 844 phone plays a whole game by taps: the title, the status report, a purchase, a name typed on the system keyboard, entry 10 and a new game', async () => {
  const context = await browser.newContext(PHONE);
  const game = await GamePage.open(context, site.url);
  const textarea = game.page.locator('.xterm-helper-textarea');
  assert.equal(await textarea.getAttribute('inputmode'), 'none', 'the keypad, not the system keyboard');
  const [screen, keypad] = [await box(game, '#terminal .xterm-screen'), await box(game, '#keypad')];
  assert.ok(screen.width >= 390 * 0.8, `the screen spans the width: ${screen.width}`);
  assert.ok(keypad.top >= screen.bottom - 1, 'the keypad is below the screen');
  for (const target of await game.page.locator('#keypad button, #panel button:visible, #panel .button, #page-tools .switch').all()) {
    const { width, height } = await target.boundingBox();
    assert.ok(width >= 44 && height >= 44, `${await target.textContent()}: ${width} x ${height}`);
  }

  await tap(game, ['Enter']);
  assert.equal((await game.rows())[1], MENU_TITLE);
  await tap(game, ['5', 'Enter']);
  assert.equal((await game.rows())[20], ' Kapitál               50,000 Kč');
  await tap(game, ['Enter', '1', 'Enter', '1', 'Enter', 'Enter', '5', 'Enter']);
  assert.equal((await game.rows())[9], ' Manéž                 1');
  assert.equal((await game.rows())[20], ' Kapitál               47,000 Kč');
  // The answer's editing keys: 3, Left, 1, Right, Backspace, Esc leave nothing; then 8 (save).
  await tap(game, ['Enter', '3', 'Left', '1', 'Right', 'Backspace', 'Escape']);
  assert.equal((await game.rows())[19].trimEnd(), ' Zadejte vaši volbu číslem (1-10):');
  await tap(game, ['8', 'Enter']);
  await game.page.getByRole('button', { name: 'Klávesnice systému: psaní jmen' }).tap();
  assert.equal(await textarea.getAttribute('inputmode'), null, 'the system keyboard may open');
  assert.ok(await textarea.evaluate((element) => element === document.activeElement));
  await game.press(['telefon']);
  await tap(game, ['Enter']);
  assert.equal((await game.rows())[4], ' Vaše pozice byla úspěšně uložena.');
  assert.deepEqual(await game.savedGames(), ['telefon']);
  await tap(game, ['Enter', '1', '0', 'Enter']);
  assert.equal(await game.state(), 'over');
  await game.page.locator('#new-game').tap();
  await game.settled();
  assert.equal((await game.rows())[2], '     * Ridiza  E S T R A N Z O * verze 1.0');
  assertClean(game);
  await context.close();
});

test('in landscape the keypad stands beside a screen as tall as the window; a desktop has no keypad', async () => {
  const context = await browser.newContext({ ...PHONE, viewport: { width: 844, height: 390 } });
  const game = await GamePage.open(context, site.url);
  const [area, screen, keypad] = [await box(game, '#screen'), await box(game, '#terminal .xterm-screen'), await box(game, '#keypad')];
  assert.ok(keypad.left >= screen.right - 1, 'beside the screen');
  assert.ok(Math.abs(area.height - 390) <= 1, `the screen area is the window's height: ${area.height}`);
  assert.ok(screen.height >= 390 * 0.85 || screen.right >= keypad.left - 40, 'the screen fills it');
  for (const target of await game.page.locator('#keypad button').all()) {
    const { width, height } = await target.boundingBox();
    assert.ok(width >= 44 && height >= 44, `${await target.textContent()}: ${width} x ${height}`);
  }
  await context.close();

  const desktop = await browser.newContext();
  const page = await GamePage.open(desktop, site.url);
  assert.ok(await page.page.locator('#keypad').isHidden());
  assert.equal(await page.page.locator('.xterm-helper-textarea').getAttribute('inputmode'), null);
  await desktop.close();
});

test('the screen-reader switch, remembered across visits, puts the main menu\'s rows in the accessibility tree; the input and every control have Czech names', async () => {
  const context = await browser.newContext();
  const game = await GamePage.open(context, site.url);
  await game.press(['F1']);
  const tree = () => game.page.locator('.xterm-accessibility-tree').ariaSnapshot().catch(() => '');
  assert.doesNotMatch(await tree(), /hlavní menu/, 'off at first');
  await game.page.getByLabel('Režim pro čtečku obrazovky').check();
  await game.page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree')?.textContent.includes('hlavní menu'));
  const snapshot = await tree();
  for (const row of [MENU_TITLE, ' 1. Koupit', ' 10. Ukončení simulátoru']) assert.ok(snapshot.includes(row.trim()), `${row}:\n${snapshot}`);

  await game.reload();
  assert.ok(await game.page.getByLabel('Režim pro čtečku obrazovky').isChecked(), 'remembered');
  await game.press(['F1']);
  await game.page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree')?.textContent.includes('hlavní menu'));

  const names = await game.page.evaluate(() => {
    const named = (element) => (element.getAttribute('aria-label') || element.labels?.[0]?.textContent || element.textContent).trim();
    return [...document.querySelectorAll('button, input, textarea')].map((element) => ({ id: element.id || element.className, name: named(element) }));
  });
  for (const { id, name } of names) assert.ok(name.length > 0, `${id} has a name`);
  assert.match(names.find(({ id }) => id.includes('xterm-helper-textarea')).name, /^Vstup hry/);
  assertClean(game);
  await context.close();
});

test('the help opens from the panel, names the keys and the saves, holds the manual page, and closes back to the game', async () => {
  const context = await browser.newContext();
  const game = await GamePage.open(context, site.url);
  await game.page.getByRole('button', { name: 'Nápověda' }).click();
  const help = game.page.getByRole('dialog', { name: 'Nápověda' });
  await help.locator('.manual').first().waitFor();
  const text = await help.textContent();
  for (const word of ['Enter', 'Esc', 'Backspace', 'Stáhnout', 'Nahrát', 'POUŽITÍ', 'SYNOPSIS', 'estranzo']) assert.ok(text.includes(word), word);
  await game.page.keyboard.press('Escape');
  assert.ok(await help.isHidden());
  await game.page.waitForFunction(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
  await game.press(['F1']);
  assert.equal((await game.rows())[1], MENU_TITLE, 'the keys go to the game again');
  assertClean(game);
  await context.close();
});

// The bounding box, in CSS px within the screen element, of the light
// magenta pixels: the stars, the text in that colour and the logo.
async function magentaBox(game) {
  const element = game.page.locator('#terminal .xterm-screen');
  const png = await element.screenshot();
  const scale = await game.page.evaluate(() => devicePixelRatio);
  return game.page.evaluate(async ([data, ratio]) => {
    // From bytes, not a data: address, which the page's content policy refuses as an image.
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data: pixels, width, height } = context.getImageData(0, 0, image.width, image.height);
    let [left, top, right, bottom] = [width, height, -1, -1];
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 4;
        if (pixels[i] > 200 && pixels[i + 1] < 140 && pixels[i + 2] > 200) {
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
      }
    }
    return { left: left / ratio, top: top / ratio, right: right / ratio, bottom: bottom / ratio };
  }, [png.toString('base64'), scale]);
}

async function drawnScreen(deviceScaleFactor, webgl) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor });
  if (!webgl) {
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' || kind === 'webgl' ? null : getContext.call(this, kind, ...rest);
      };
    });
  }
  const game = await GamePage.open(context, site.url);
  await game.page.waitForFunction((wanted) => document.body.dataset.renderer === wanted, webgl ? 'webgl' : 'dom');
  await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const rect = await box(game, '#terminal .xterm-screen');
  return { game, context, rect, magenta: await magentaBox(game) };
}

test('WebGL draws the screen at the DOM renderer\'s size and place at device pixel ratios 1, 1.25 and 2, and gives way to it when its context is lost', async () => {
  for (const ratio of [1, 1.25, 2]) {
    const dom = await drawnScreen(ratio, false);
    const webgl = await drawnScreen(ratio, true);
    // The DOM renderer's cells may be a fraction of a pixel wider (WebGL's are
    // whole device pixels): the same within 1 %, where the fault was twice the size.
    const near = (a, b, whole) => Math.abs(a - b) <= Math.max(2, whole / 100);
    const label = `ratio ${ratio}: DOM ${JSON.stringify(dom.rect)} ${JSON.stringify(dom.magenta)}, WebGL ${JSON.stringify(webgl.rect)} ${JSON.stringify(webgl.magenta)}`;
    for (const [side, whole] of [['left', dom.rect.width], ['top', dom.rect.height], ['width', dom.rect.width], ['height', dom.rect.height]]) {
      assert.ok(near(dom.rect[side], webgl.rect[side], whole), `${side}, ${label}`);
    }
    // What is drawn in it: the magenta of the stars, the text and the logo in the same place.
    for (const [side, whole] of [['left', dom.rect.width], ['right', dom.rect.width], ['top', dom.rect.height], ['bottom', dom.rect.height]]) {
      assert.ok(near(dom.magenta[side], webgl.magenta[side], whole), `drawn ${side}, ${label}`);
    }
    assertClean(dom.game);
    assertClean(webgl.game);
    if (ratio === 2) {
      await webgl.game.page.evaluate(() => {
        const gl = [...document.querySelectorAll('#terminal canvas')].map((canvas) => canvas.getContext('webgl2')).find(Boolean);
        gl.getExtension('WEBGL_lose_context').loseContext();
      });
      await webgl.game.page.waitForFunction(() => document.body.dataset.renderer === 'dom', null, { timeout: 10000 });
      await webgl.game.press(['F1']);
      assert.equal((await webgl.game.rows())[1], MENU_TITLE);
      const after = await magentaBox(webgl.game);
      assert.ok(after.right > after.left && after.bottom < webgl.rect.height, 'the DOM renderer draws the menu');
    }
    await dom.context.close();
    await webgl.context.close();
  }
});

test('a loading note stands in the screen\'s place while the wasm loads, and the fullscreen button fills the screen and back', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  await page.route('**/estranzo.wasm', async (route) => {
    await held;
    await route.continue();
  });
  const game = new GamePage(page, site.url);
  await page.goto(site.url);
  const note = page.getByRole('status').filter({ hasText: 'Načítám hru…' }).filter({ visible: true });
  await note.waitFor();
  assert.equal(await note.count(), 1, 'one note at a time');
  release();
  await game.settled();
  assert.equal(await page.locator('#loading').isVisible(), false);
  assert.equal(await page.locator('#screen-loading').isVisible(), false);

  const button = page.locator('#fullscreen');
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  await button.filter({ hasText: 'Ukončit celou obrazovku' }).waitFor();
  await button.click();
  await page.waitForFunction(() => document.fullscreenElement === null);
  await button.filter({ hasText: 'Celá obrazovka' }).waitFor();
  assertClean(game);
  await context.close();
});
