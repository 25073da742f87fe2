// Where the browsers and tools the tests drive are, found without loading
// playwright-core or puppeteer-core.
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

// A program: the path in the variable `setting` when it is set, else the
// first of `names` on the PATH or of `paths`; null when there is none.
function findProgram(setting, names, paths = []) {
  if (process.env[setting]) return runnable(process.env[setting]) ? process.env[setting] : null;
  const folders = (process.env.PATH ?? '').split(delimiter).filter(Boolean);
  const found = names.flatMap((name) => folders.map((folder) => join(folder, name))).concat(paths).find(runnable);
  return found ?? null;
}

// Chromium: ESTRANZO_CHROMIUM, or `chromium` on the PATH.
export const findChromium = () => findProgram('ESTRANZO_CHROMIUM', ['chromium']);

// Firefox: ESTRANZO_FIREFOX, or Debian's `firefox-esr` (or a `firefox`) on the PATH.
export const findFirefox = () => findProgram('ESTRANZO_FIREFOX', ['firefox-esr', 'firefox']);

// WebKitGTK's WebDriver (Debian's webkit2gtk-driver) and the MiniBrowser it drives.
export const findWebKitDriver = () => findProgram('ESTRANZO_WEBKIT_DRIVER', ['WebKitWebDriver']);
export const findMiniBrowser = () => findProgram('ESTRANZO_MINIBROWSER', [], [
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.1/MiniBrowser',
]);

// The X server the windowed browsers draw on, and what types into them.
export const findXvfb = () => findProgram('ESTRANZO_XVFB', ['Xvfb']);
export const findXdotool = () => findProgram('ESTRANZO_XDOTOOL', ['xdotool']);

const hasPackage = (name) => {
  try {
    accessSync(new URL(`../node_modules/${name}/package.json`, import.meta.url));
    return true;
  } catch {
    return false;
  }
};

// What this machine lacks to run the tests in `engine`, said as what to install.
export function missingFor(engine) {
  const needs = {
    chromium: [
      [hasPackage('playwright-core'), 'playwright-core (npm ci in web/)'],
      [findChromium(), 'Chromium (apt-get install chromium, or ESTRANZO_CHROMIUM)'],
    ],
    firefox: [
      [hasPackage('puppeteer-core'), 'puppeteer-core (npm ci in web/)'],
      [findFirefox(), 'Firefox (apt-get install firefox-esr, or ESTRANZO_FIREFOX)'],
      [findXvfb(), 'Xvfb (apt-get install xvfb)'],
      [findXdotool(), 'xdotool (apt-get install xdotool)'],
    ],
    webkit: [
      [findWebKitDriver(), 'WebKitWebDriver (apt-get install webkit2gtk-driver)'],
      [findMiniBrowser(), 'MiniBrowser (libwebkit2gtk-4.1-0, or ESTRANZO_MINIBROWSER)'],
      [findXvfb(), 'Xvfb (apt-get install xvfb)'],
    ],
  }[engine];
  return needs.filter(([found]) => !found).map(([, what]) => what);
}
