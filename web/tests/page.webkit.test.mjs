// The page's tests beside the terminal (page.test.mjs), in WebKitGTK.
process.env.ESTRANZO_ENGINE = 'webkit';
await import('./page.test.mjs');
