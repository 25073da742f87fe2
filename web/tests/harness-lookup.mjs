// Where Chromium is, found without loading playwright-core.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

const runnable = (path) => {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
};

// Chromium: ESTRANZO_CHROMIUM, or `chromium` on the PATH; null when there is none.
export function findChromium() {
  if (process.env.ESTRANZO_CHROMIUM) return runnable(process.env.ESTRANZO_CHROMIUM) ? process.env.ESTRANZO_CHROMIUM : null;
  const found = (process.env.PATH ?? '').split(delimiter).map((folder) => join(folder, 'chromium')).find(runnable);
  return found ?? null;
}

