// Runs the browser tests for CTest: exit status 77 (CTest's "skipped") when
// this machine lacks what they need, saying what that is; otherwise the tests'
// own status.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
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
const files = ['page', 'saves', 'keys', 'reach', 'serve'].map((name) => join(here, `${name}.test.mjs`));
const run = spawnSync(process.execPath, ['--test', ...files], { stdio: 'inherit' });
process.exit(run.status ?? 1);
