// Where Chromium is, found without loading playwright-core.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

// Chromium: ESTRANZO_CHROMIUM, or `chromium` on the PATH.
export function findChromium() {
  if (process.env.ESTRANZO_CHROMIUM) return process.env.ESTRANZO_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

