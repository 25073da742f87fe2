// The three engines the page is tested in, and what each can do beyond what
// every tab does (tab.mjs): what the tests may ask for with `needs`.
//   console    the page's console warnings and errors are seen
//   requests   the page's requests are seen
//   downloads  a file the page hands over can be read
//   uploads    a file can be chosen for an <input type=file>
//   tabs       several tabs in one context (one storage)
//   viewport   contexts of any window size
//   devtools   Chromium's DevTools protocol (quotas, network conditions)
//   desktop    keys and clicks through the X server, to a window with the real focus
export const ENGINES = {
  chromium: {
    features: new Set(['console', 'requests', 'downloads', 'uploads', 'tabs', 'viewport', 'devtools']),
    launch: async () => (await import('./chromium.mjs')).launchChromium(),
  },
  firefox: {
    features: new Set(['console', 'requests', 'downloads', 'uploads', 'tabs', 'desktop']),
    launch: async () => (await import('./firefox.mjs')).launchFirefox(),
  },
  webkit: {
    features: new Set(['uploads']),
    launch: async () => (await import('./webkit.mjs')).launchWebKit(),
  },
};
