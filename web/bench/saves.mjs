// Figures of the saved games on the page, printed as a Markdown table
// (bench/README.md, "Saved games on the page"): the time of a save and of a
// reload with many games stored, with and without two large records an older
// page may have left. Usage: node web/bench/saves.mjs SITE [--games N]
// [--saves N] [--reloads N]. Nothing here asserts; it measures and prints.
import { launchBrowser } from '../tests/harness.mjs';
import { serveSite } from '../tests/static_server.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const siteFolder = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
const GAMES = option('--games', 200);
const SAVES = option('--saves', 30);
const RELOADS = option('--reloads', 20);
const LARGE_BYTES = 50 * 1024 * 1024;
if (!siteFolder) {
  console.error('usage: node web/bench/saves.mjs SITE [--games N] [--saves N] [--reloads N]');
  process.exit(2);
}

// In the page before its own scripts: when the title screen was complete, when
// the panel listed `games` names, and when a save's success line was parsed.
function instrument(games) {
  window.figures = { titleAt: null, listedAt: null, savedAt: null };
  const attach = () => {
    if (!window.term) {
      requestAnimationFrame(attach);
      return;
    }
    window.term.onWriteParsed(() => {
      const row = (i) => window.term.buffer.active.getLine(i).translateToString(true);
      const now = performance.now();
      if (window.figures.titleAt === null && row(22).startsWith('     Stiskněte nějakou klávesu...')) window.figures.titleAt = now;
      if (window.figures.savedAt === null && row(4) === ' Vaše pozice byla úspěšně uložena.') window.figures.savedAt = now;
    });
  };
  attach();
  new MutationObserver(() => {
    if (window.figures.listedAt === null && document.querySelectorAll('#saved-games li').length >= games) {
      window.figures.listedAt = performance.now();
    }
  }).observe(document, { subtree: true, childList: true });
}

// `count` saved games of a few tens of bytes each, and `large` records of 50 MB, straight into the store.
function fill(page, count, large) {
  return page.evaluate(async ([n, bigCount, bigBytes]) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('estranzo', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('saved-games');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const tx = db.transaction('saved-games', 'readwrite');
    const store = tx.objectStore('saved-games');
    for (let i = 0; i < n; ++i) store.put(new TextEncoder().encode(`${i % 2},0,4,0,0,1,0,0,1,${40000 + i},"vesnice",100\r\n`), `hra ${String(i).padStart(3, '0')}`);
    for (let i = 0; i < bigCount; ++i) {
      const bytes = new Uint8Array(bigBytes);
      for (let j = 0; j < bytes.length; j += 4096) bytes[j] = (j / 4096) & 0xff;
      store.put(bytes, `velká ${i + 1}`);
    }
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onabort = () => reject(tx.error);
    });
    db.close();
  }, [count, large, LARGE_BYTES]);
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
};
const ms = (value) => `${value.toFixed(1)} ms`;
const waitingFor = (page, what) => page.waitForFunction(what, null, { polling: 5, timeout: 120000 });

async function measure(browser, site, large) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const listed = GAMES + large;
  await page.addInitScript(instrument, listed);
  await page.goto(site.url);
  await fill(page, GAMES, large);

  const reloads = [];
  const lists = [];
  for (let i = 0; i < RELOADS; ++i) {
    await page.reload();
    await waitingFor(page, () => window.figures.titleAt !== null && window.figures.listedAt !== null && document.body.dataset.game === 'waiting');
    const { titleAt, listedAt } = await page.evaluate(() => window.figures);
    reloads.push(titleAt);
    lists.push(listedAt);
  }

  // From the Enter that ends the name to the success line, parsed by xterm.js:
  // the game's save, its one transaction and the frame.
  await page.keyboard.press('F1');
  const saves = [];
  for (let i = 0; i < SAVES; ++i) {
    await waitingFor(page, () => document.body.dataset.game === 'waiting');
    await page.keyboard.type('8');
    await page.keyboard.press('Enter');
    await page.keyboard.type(`hra ${String(i % GAMES).padStart(3, '0')}`);
    await waitingFor(page, () => document.body.dataset.game === 'waiting');
    const start = await page.evaluate(() => {
      window.figures.savedAt = null;
      return performance.now();
    });
    await page.keyboard.press('Enter');
    await waitingFor(page, () => window.figures.savedAt !== null);
    saves.push((await page.evaluate(() => window.figures.savedAt)) - start);
    await page.keyboard.press('F1');
  }
  await context.close();
  return { reloads, lists, saves };
}

const site = await serveSite(siteFolder);
const browser = await launchBrowser();
try {
  const plain = await measure(browser, site, 0);
  const heavy = await measure(browser, site, 2);
  console.log(`Chromium ${browser.version()}, headless; ${GAMES} saved games stored; ${RELOADS} reloads, ${SAVES} saves each.\n`);
  console.log('| figure | stored | median | p90 |');
  console.log('|---|---|---:|---:|');
  const rows = [
    ['save: Enter to the success line', 'saves'],
    ['reload: navigation to the complete title screen', 'reloads'],
    ['reload: navigation to the panel listing every game', 'lists'],
  ];
  for (const [label, key] of rows) {
    for (const [stored, figures] of [[`${GAMES} games`, plain], [`${GAMES} games and two of 50 MB`, heavy]]) {
      console.log(`| ${label} | ${stored} | ${ms(quantile(figures[key], 0.5))} | ${ms(quantile(figures[key], 0.9))} |`);
    }
  }
} finally {
  await browser.close();
  await site.close();
}
