// Runs the browser tests, for CTest and for .ci/web.sh: exit status 77
// (CTest's "skipped") when this machine lacks what they need, saying what that
// is; otherwise the tests' own status. Chromium is needed; the files for
// another engine (NAME.firefox.test.mjs, NAME.webkit.test.mjs) are left out,
// saying why, where that engine is missing, unless ESTRANZO_ALL_ENGINES=1
// (CI), where a missing engine is a skip of the whole run.
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { missingFor } from './harness-lookup.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const allEngines = process.env.ESTRANZO_ALL_ENGINES === '1';
const missingChromium = missingFor('chromium');
if (missingChromium.length) {
  console.log(`skipped: the browser tests need ${missingChromium.join(' and ')}`);
  process.exit(77);
}
// Every *.test.mjs beside this file, so that a new one cannot be left out.
let files = readdirSync(here).filter((name) => name.endsWith('.test.mjs')).sort();
for (const engine of ['firefox', 'webkit']) {
  const missing = missingFor(engine);
  if (!missing.length) continue;
  if (allEngines) {
    console.log(`skipped: the tests in ${engine} need ${missing.join(' and ')}`);
    process.exit(77);
  }
  console.log(`not run in ${engine}: it needs ${missing.join(' and ')}`);
  files = files.filter((name) => !name.endsWith(`.${engine}.test.mjs`));
}
// The browsers take a file's name in the locale's charset: under the C
// locale a download or upload named in Czech would become "download" or fail.
const env = { ...process.env, LC_ALL: 'C.UTF-8' };
const run = spawnSync(process.execPath, ['--test', ...files.map((name) => join(here, name))], { stdio: 'inherit', env });
process.exit(run.status ?? 1);
