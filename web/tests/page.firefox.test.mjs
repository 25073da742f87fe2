// The page's tests beside the terminal (page.test.mjs), in Firefox ESR.
process.env.ESTRANZO_ENGINE = 'firefox';
await import('./page.test.mjs');
