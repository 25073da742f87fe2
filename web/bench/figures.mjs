// Figures of the page, printed as a Markdown table (bench/README.md, "The web
// page"): what a player downloads, from navigation to the complete title
// screen, and from a key to its frame. Usage: node web/bench/figures.mjs SITE
// [--loads N] [--keys N]. Nothing here asserts; it measures and prints.
import { gzipSync } from 'node:zlib';

import { launchBrowser } from '../tests/harness.mjs';
import { serveSite } from '../tests/static_server.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const siteFolder = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
const LOADS = option('--loads', 30);
const KEYS = option('--keys', 400);
if (!siteFolder) {
  console.error('usage: node web/bench/figures.mjs SITE [--loads N] [--keys N]');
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
        if (row.startsWith('     Stiskněte nějakou klávesu...')) window.figures.titleAt = now;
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

const site = await serveSite(siteFolder);
const browser = await launchBrowser();
try {
  // Each load in a fresh context: an empty cache, as for a first visit.
  const downloads = new Map();
  const titleTimes = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(instrument);
    if (i === 0) {
      page.on('response', async (response) => {
        const body = await response.body().catch(() => null);
        if (body) downloads.set(new URL(response.url()).pathname, body);
      });
    }
    await page.goto(site.url);
    await page.waitForFunction(() => window.figures.titleAt !== null && document.body.dataset.game === 'waiting');
    titleTimes.push(await page.evaluate(() => window.figures.titleAt));
    await context.close();
  }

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
  console.log(`Chromium ${version}, headless; ${LOADS} loads, ${KEYS} keys.\n`);
  console.log('| file | bytes | gzip -9 |');
  console.log('|---|---:|---:|');
  let raw = 0;
  let zipped = 0;
  for (const [path, body] of [...downloads].sort((a, b) => b[1].length - a[1].length)) {
    const gz = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    zipped += gz;
    console.log(`| \`${path}\` | ${body.length} | ${gz} |`);
  }
  console.log(`| all | ${raw} | ${zipped} |\n`);
  console.log('| figure | median | p90 | p99 |');
  console.log('|---|---:|---:|---:|');
  console.log(`| navigation to the complete title screen | ${ms(quantile(titleTimes, 0.5))} | ${ms(quantile(titleTimes, 0.9))} | – |`);
  console.log(`| key to its frame drawn | ${ms(quantile(keyFrames, 0.5))} | ${ms(quantile(keyFrames, 0.9))} | ${ms(quantile(keyFrames, 0.99))} |`);
  console.log(`| key to its frame parsed by xterm.js | ${ms(quantile(keyParsed, 0.5))} | ${ms(quantile(keyParsed, 0.9))} | ${ms(quantile(keyParsed, 0.99))} |`);
} finally {
  await browser.close();
  await site.close();
}
