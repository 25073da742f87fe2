// Lighthouse's performance audit of the built site, served by web/serve.mjs:
// RUNS runs with the mobile settings and RUNS with the desktop ones, each in a
// fresh Chromium, printing each run's score and figures and their medians.
// Usage: node bench/lighthouse/run.mjs SITE [--runs N]. It asserts nothing.
// CHROME_PATH picks the browser; CHROME_FLAGS adds flags (e.g. --disable-webgl,
// to see what the page costs without the WebGL renderer).
import { resolve } from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { serveSite } from '../../web/serve.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--runs');
const RUNS = at >= 0 ? Number(args[at + 1]) : 5;
const siteFolder = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1] === '--runs'));
if (!siteFolder || !(RUNS > 0)) {
  console.error('usage: node bench/lighthouse/run.mjs SITE [--runs N]');
  process.exit(2);
}
const CHROME = process.env.CHROME_PATH ?? '/usr/bin/chromium';

const FIGURES = [
  ['first-contentful-paint', 'FCP'],
  ['largest-contentful-paint', 'LCP'],
  ['total-blocking-time', 'TBT'],
  ['interactive', 'TTI'],
  ['speed-index', 'SI'],
  ['cumulative-layout-shift', 'CLS'],
];

async function audit(url, config) {
  const chrome = await chromeLauncher.launch({ chromePath: CHROME, chromeFlags: ['--headless=new', '--no-sandbox', ...(process.env.CHROME_FLAGS?.split(' ').filter(Boolean) ?? [])] });
  try {
    const result = await lighthouse(url, { port: chrome.port, onlyCategories: ['performance'], output: 'json', logLevel: 'error' }, config);
    const { lhr } = result;
    const run = { score: Math.round(lhr.categories.performance.score * 100) };
    for (const [id, name] of FIGURES) run[name] = lhr.audits[id]?.numericValue ?? NaN;
    run.errors = Object.values(lhr.audits).filter((a) => a.errorMessage).map((a) => a.id);
    return run;
  } finally {
    await chrome.kill();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const show = (name, value) => (name === 'CLS' ? value.toFixed(3) : `${Math.round(value)} ms`);

const site = await serveSite(resolve(siteFolder));
try {
  const version = (await import('lighthouse/package.json', { with: { type: 'json' } })).default.version;
  console.log(`Lighthouse ${version}, ${CHROME} headless; served by web/serve.mjs; ${RUNS} runs each.\n`);
  for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await audit(site.url, config));
    console.log(`| ${form} run | score | ${FIGURES.map(([, name]) => name).join(' | ')} |`);
    console.log(`|---|---:|${FIGURES.map(() => '---:').join('|')}|`);
    runs.forEach((run, i) => console.log(`| ${i + 1} | ${run.score} | ${FIGURES.map(([, name]) => show(name, run[name])).join(' | ')} |`));
    console.log(`| median | ${median(runs.map((run) => run.score))} | ${FIGURES.map(([, name]) => show(name, median(runs.map((run) => run[name])))).join(' | ')} |`);
    const errored = [...new Set(runs.flatMap((run) => run.errors))];
    if (errored.length) console.log(`\nAudits that errored (no effect on the score unless named above): ${errored.join(', ')}`);
    console.log();
  }
} finally {
  await site.close();
}
