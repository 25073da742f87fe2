// Runs the browser tests, for CTest and for .ci/web.sh: exit status 77
// (CTest's "skipped") when this machine lacks what they need, saying what that
// is; otherwise the tests' own status.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { findChromium } from './harness-lookup.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const missing = [];
if (!existsSync(join(here, '..', 'node_modules', 'playwright-core'))) missing.push('playwright-core (npm ci in web/)');
if (!findChromium()) missing.push('Chromium (apt-get install chromium, or ESTRANZO_CHROMIUM)');
if (missing.length) {
  console.log(`skipped: the browser tests need ${missing.join(' and ')}`);
  process.exit(77);
}
// Every *.test.mjs beside this file, so that a new one cannot be left out.
const files = readdirSync(here).filter((name) => name.endsWith('.test.mjs')).sort().map((name) => join(here, name));
const run = spawnSync(process.execPath, ['--test', ...files], { stdio: 'inherit' });
process.exit(run.status ?? 1);
