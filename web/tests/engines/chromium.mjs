// Chromium through playwright-core, headless: the engine every browser test runs in.
import { readFile } from 'node:fs/promises';

import { chromium as playwright } from 'playwright-core';

import { findChromium } from '../harness-lookup.mjs';

// Quiet: no update checks, sync, translation or other traffic of its own.
const QUIET_ARGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-domain-reliability',
  '--disable-sync',
  '--disable-client-side-phishing-detection',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--metrics-recording-only',
  '--no-first-run',
  '--no-default-browser-check',
];

export function launchChromium() {
  const args = [...QUIET_ARGS];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return playwright.launch({ executablePath: findChromium(), args });
}

// Chromium's software GL reports its own slow paths as console warnings
// ("GPU stall due to ReadPixels" when WebGL uploads a canvas): the driver's
// notes, not the page's.
function isGpuDriverNote(message) {
  return message.type() === 'warning' && /^\[\.WebGL-[0-9a-fx]+\]GL Driver Message \([^)]*Performance/.test(message.text());
}

const isPlaywrightContext = (context) => typeof context.newPage === 'function' && typeof context.addInitScript === 'function';

// A tab of a Playwright context, or of an engine's own context.
export async function newTab(context) {
  return isPlaywrightContext(context) ? new PlaywrightTab(await context.newPage()) : context.newTab();
}

// A Playwright page as a tab; `page` stays there for the tests that need Chromium's own means.
export class PlaywrightTab {
  constructor(page) {
    this.page = page;
    this.messages = [];
    this.foreignRequests = [];
    page.on('console', (message) => {
      if ((message.type() === 'error' || message.type() === 'warning') && !isGpuDriverNote(message)) this.messages.push(message.text());
    });
    page.on('pageerror', (error) => this.messages.push(error.message));
    page.on('requestfailed', (request) => this.messages.push(`failed: ${request.url()}`));
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(this.origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) {
        this.foreignRequests.push(url);
      }
    });
  }

  goto(url) {
    this.origin = new URL(url).origin;
    return this.page.goto(url);
  }

  reload() {
    return this.page.reload();
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  async waitFor(fn, arg) {
    await this.page.waitForFunction(fn, arg, { polling: 10 });
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  click(selector) {
    return this.page.click(selector);
  }

  async download(selector) {
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.page.click(selector)]);
    return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
  }

  upload(selector, name, bytes) {
    return this.page.setInputFiles(selector, { name, mimeType: 'application/octet-stream', buffer: bytes });
  }

  close() {
    return this.page.close();
  }
}
