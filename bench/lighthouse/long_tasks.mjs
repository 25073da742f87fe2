// One Lighthouse run of the built site (mobile settings unless --desktop),
// its trace saved to OUT, and the main thread's long tasks listed: Lighthouse's
// own list (durations as simulated on the slower CPU) and, for each task of
// the trace that is over 50 ms once scaled by the CPU slowdown, what ran in it
// (scripts evaluated, functions called, layouts). It asserts nothing.
// Usage: node bench/lighthouse/long_tasks.mjs SITE OUT.json [--desktop]
import { writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import { serveSite } from '../../web/serve.mjs';

const [siteFolder, out] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const desktop = process.argv.includes('--desktop');
if (!siteFolder || !out) {
  console.error('usage: node bench/lighthouse/long_tasks.mjs SITE OUT.json [--desktop]');
  process.exit(2);
}
const CHROME = process.env.CHROME_PATH ?? '/usr/bin/chromium';
const SLOWDOWN = desktop ? 1 : 4;

const site = await serveSite(resolve(siteFolder));
const chrome = await chromeLauncher.launch({ chromePath: CHROME, chromeFlags: ['--headless=new', '--no-sandbox', ...(process.env.CHROME_FLAGS?.split(' ').filter(Boolean) ?? [])] });
let result;
try {
  result = await lighthouse(site.url, { port: chrome.port, onlyCategories: ['performance'], output: 'json', logLevel: 'error' }, desktop ? desktopConfig : undefined);
} finally {
  await chrome.kill();
  await site.close();
}
const { lhr, artifacts } = result;
const trace = artifacts.Trace ?? artifacts.traces?.defaultPass;
await writeFile(out, JSON.stringify(trace));
const figure = (id) => lhr.audits[id]?.displayValue ?? '';
console.log(`score ${Math.round(lhr.categories.performance.score * 100)}; TBT ${figure('total-blocking-time')}; CLS ${figure('cumulative-layout-shift')}; LCP ${figure('largest-contentful-paint')}; trace in ${out}\n`);

console.log("Lighthouse's long tasks (simulated):");
for (const item of lhr.audits['long-tasks']?.details?.items ?? []) {
  console.log(`  at ${Math.round(item.startTime)} ms, ${Math.round(item.duration)} ms: ${item.url}`);
}
for (const shift of lhr.audits['layout-shifts']?.details?.items ?? []) {
  console.log(`layout shift ${shift.score?.toFixed(3)}: ${shift.node?.snippet ?? ''}`);
}

// The trace's main thread: the renderer's CrRendererMain of the page's process.
const events = trace.traceEvents;
const threadName = new Map();
for (const e of events) if (e.name === 'thread_name') threadName.set(`${e.pid}:${e.tid}`, e.args.name);
const navigation = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame && e.args.data.documentLoaderURL?.startsWith('http'));
const mainKey = navigation ? `${navigation.pid}:${navigation.tid}` : [...threadName].find(([, name]) => name === 'CrRendererMain')?.[0];
const onMain = events.filter((e) => `${e.pid}:${e.tid}` === mainKey && e.ph === 'X' && e.dur !== undefined);
const zero = navigation?.ts ?? Math.min(...onMain.map((e) => e.ts));
const tasks = onMain.filter((e) => e.name === 'RunTask' && e.dur * SLOWDOWN / 1000 > 50);

const shortUrl = (url) => (url ? url.replace(/^https?:\/\/[^/]+\//, '') || '/' : '');
function describe(e) {
  const data = e.args?.data ?? e.args?.beginData ?? {};
  switch (e.name) {
    case 'EvaluateScript': return `evaluate ${shortUrl(data.url)}`;
    case 'v8.compile': case 'v8.compileModule': return `compile ${shortUrl(data.url ?? data.fileName ?? e.args?.fileName)}`;
    case 'FunctionCall': return `call ${data.functionName || '(anonymous)'} ${shortUrl(data.url)}:${data.lineNumber ?? ''}`;
    case 'TimerFire': return 'timer';
    case 'FireAnimationFrame': return 'animation frame';
    case 'EventDispatch': return `event ${data.type}`;
    case 'Layout': return 'layout';
    case 'UpdateLayoutTree': return 'style';
    case 'Paint': return 'paint';
    case 'ParseHTML': return 'parse HTML';
    case 'v8.evaluateModule': return `evaluate module ${shortUrl(data.url ?? e.args?.url)}`;
    case 'V8.GCScavenger': case 'MajorGC': case 'MinorGC': case 'V8.GC_MARK_COMPACTOR': return 'gc';
    default: return null;
  }
}

console.log(`\nTrace: tasks over 50 ms at ${SLOWDOWN}x CPU (observed duration x ${SLOWDOWN}):`);
for (const task of tasks) {
  const end = task.ts + task.dur;
  const inside = onMain.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= end);
  const parts = new Map();
  for (const e of inside) {
    const what = describe(e);
    if (!what || e.dur < 1000 / SLOWDOWN) continue;
    // Only the outermost described event of a kind counts, not those it contains.
    const parent = inside.find((p) => p !== e && describe(p) === what && p.ts <= e.ts && p.ts + p.dur >= e.ts + e.dur);
    if (parent) continue;
    parts.set(what, (parts.get(what) ?? 0) + e.dur);
  }
  const list = [...parts].sort((a, b) => b[1] - a[1]).slice(0, 8)
    .map(([what, dur]) => `${what} ${Math.round(dur * SLOWDOWN / 1000)}`).join('; ');
  console.log(`  at ${Math.round((task.ts - zero) / 1000)} ms: ${Math.round(task.dur * SLOWDOWN / 1000)} ms — ${list}`);
}
