// Figures of the page, printed as Markdown tables (bench/README.md, "The web
// page"): what the first screen costs on the wire, from navigation to the
// complete title screen on this machine and on a slow link, and from a key to
// its frame. Usage: node web/bench/figures.mjs SITE [--loads N] [--slow-loads N]
// [--keys N]. Nothing here asserts; it measures and prints.
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser } from '../tests/harness.mjs';
import { serveSite } from '../serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const siteFolder = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
const LOADS = option('--loads', 30);
const SLOW_LOADS = option('--slow-loads', 5);
const KEYS = option('--keys', 400);
// A slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
if (!siteFolder) {
  console.error('usage: node web/bench/figures.mjs SITE [--loads N] [--slow-loads N] [--keys N]');
  process.exit(2);
}

// In the page before its own scripts: the time of the first frame xterm.js
// draws with the whole title screen on it, and for each key the time from its
// keydown to the first frame drawn after the game's answer to it was parsed.
function instrument() {
  window.figures = { titleAt: null, keyFrames: [], keyParsed: [] };
  let key = null;
  document.addEventListener('keydown', (event) => {
    key = { down: event.timeStamp, parsed: null };
  }, true);
  const attach = () => {
    if (!window.term) {
      requestAnimationFrame(attach);
      return;
    }
    window.term.onWriteParsed(() => {
      if (key && key.parsed === null) key.parsed = performance.now();
    });
    window.term.onRender(() => {
      const now = performance.now();
      if (window.figures.titleAt === null) {
        const row = window.term.buffer.active.getLine(22).translateToString(true);
        if (row.startsWith('     Stiskněte nějakou klávesu...')) {
          window.figures.titleAt = now;
          // What the first screen needed: everything fetched until now.
          window.figures.firstScreen = performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname);
        }
      }
      if (key && key.parsed !== null) {
        window.figures.keyFrames.push(now - key.down);
        window.figures.keyParsed.push(key.parsed - key.down);
        key = null;
      }
    });
  };
  attach();
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
};
const ms = (value) => `${value.toFixed(1)} ms`;

// One cold load in a fresh context (empty cache, no service worker): the
// time to the complete title screen, and the files it fetched for it.
async function coldLoad(browser, url, link) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (link) {
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', link);
  }
  await page.addInitScript(instrument);
  await page.goto(url);
  await page.waitForFunction(() => window.figures.titleAt !== null && document.body.dataset.game === 'waiting', null, { timeout: 60000 });
  const result = await page.evaluate(() => ({ at: window.figures.titleAt, files: window.figures.firstScreen }));
  await context.close();
  return result;
}

// A file's size as served: plain, and its .gz and .br copies beside it.
function sizes(path) {
  const file = join(siteFolder, path.endsWith('/') ? path + 'index.html' : path);
  const size = (name) => {
    try {
      return statSync(name).size;
    } catch {
      return null;
    }
  };
  return { raw: size(file), gzip: size(file + '.gz') ?? size(file), brotli: size(file + '.br') ?? size(file) };
}

function sizeTable(title, paths) {
  console.log(`| ${title} | bytes | gzip -9 | brotli -q 11 |`);
  console.log('|---|---:|---:|---:|');
  const all = { raw: 0, gzip: 0, brotli: 0 };
  for (const [path, size] of paths.map((path) => [path, sizes(path)]).sort((a, b) => b[1].raw - a[1].raw)) {
    for (const key of Object.keys(all)) all[key] += size[key];
    console.log(`| \`${path}\` | ${size.raw} | ${size.gzip} | ${size.brotli} |`);
  }
  console.log(`| all | ${all.raw} | ${all.gzip} | ${all.brotli} |\n`);
  return all;
}

const site = await serveSite(siteFolder);
const browser = await launchBrowser();
try {
  const titleTimes = [];
  let firstScreen = [];
  for (let i = 0; i < LOADS; ++i) {
    const load = await coldLoad(browser, site.url);
    titleTimes.push(load.at);
    firstScreen = load.files;
  }
  const slowTimes = [];
  for (let i = 0; i < SLOW_LOADS; ++i) slowTimes.push((await coldLoad(browser, site.url, SLOW_LINK)).at);

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(instrument);
  await page.goto(site.url);
  await page.waitForFunction(() => document.body.dataset.game === 'waiting');
  await page.keyboard.press('F1');
  await page.waitForFunction(() => document.body.dataset.game === 'waiting' && window.figures.keyFrames.length === 1);
  await page.evaluate(() => {
    window.figures.keyFrames.length = 0;
    window.figures.keyParsed.length = 0;
  });
  // At the main menu's prompt: a digit typed, then rubbed out; each changes the
  // frame. Each key comes at a (reproducibly) random point of the display's
  // frame interval, as typed keys do, not just after a frame.
  let seed = 12345;
  const nextDelay = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return (seed / 2147483648) * 20;
  };
  for (let i = 0; i < KEYS; ++i) {
    await page.waitForTimeout(nextDelay());
    await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
    await page.waitForFunction((n) => window.figures.keyFrames.length === n && document.body.dataset.game === 'waiting', i + 1, { polling: 5 });
  }
  const { keyFrames, keyParsed } = await page.evaluate(() => window.figures);
  await context.close();

  const version = browser.version();
  console.log(`Chromium ${version}, headless; served by web/serve.mjs; ${LOADS} loads, ${SLOW_LOADS} on the slow link, ${KEYS} keys.\n`);
  const firstPaths = ['/', ...new Set(firstScreen)];
  const first = sizeTable('file of the first screen', firstPaths);
  console.log(`First screen: ${first.gzip} B gzip (budget 200000 B), ${first.brotli} B brotli.\n`);
  const later = readdirSync(siteFolder)
    .filter((name) => !/\.(gz|br)$/.test(name) && !firstPaths.includes('/' + name) && name !== 'index.html')
    .map((name) => '/' + name);
  sizeTable('file fetched later (service worker, help, renderer)', later);
  console.log('| figure | median | p90 | p99 |');
  console.log('|---|---:|---:|---:|');
  console.log(`| navigation to the complete title screen, cold (${LOADS} loads) | ${ms(quantile(titleTimes, 0.5))} | ${ms(quantile(titleTimes, 0.9))} | – |`);
  console.log(`| the same on 1.6 Mbit/s with 150 ms round trips (${SLOW_LOADS} loads) | ${ms(quantile(slowTimes, 0.5))} | ${ms(quantile(slowTimes, 0.9))} | – |`);
  console.log(`| key to its frame drawn | ${ms(quantile(keyFrames, 0.5))} | ${ms(quantile(keyFrames, 0.9))} | ${ms(quantile(keyFrames, 0.99))} |`);
  console.log(`| key to its frame parsed by xterm.js | ${ms(quantile(keyParsed, 0.5))} | ${ms(quantile(keyParsed, 0.9))} | ${ms(quantile(keyParsed, 0.99))} |`);
} finally {
  await browser.close();
  await site.close();
}
