// The WebGL renderer draws the shade blocks of the logo without the thin seams
// the DOM renderer leaves between cells. It comes after the first screen, each
// of its steps (the module, the pixel-box check, the addon) a task of its own
// at a moment the page is idle, so that none holds up a key; where WebGL is
// missing or its context is lost the DOM renderer stays or comes back.
// body[data-renderer] says which one draws.
export async function useWebglRenderer(term) {
  document.body.dataset.renderer = 'dom';
  // No probe context: making one costs as much as the addon's own, which
  // throws where WebGL 2 is missing or refused.
  if (typeof WebGL2RenderingContext === 'undefined') return;
  await idle();
  let WebglAddon;
  try {
    ({ WebglAddon } = await import('./addon-webgl.js'));
  } catch {
    return;
  }
  await idle();
  if (!(await devicePixelBoxAgrees())) {
    // The addon then sizes its drawing buffer from devicePixelRatio alone.
    delete ResizeObserverEntry.prototype.devicePixelContentBoxSize;
  }
  await idle();
  const addon = new WebglAddon();
  addon.onContextLoss(() => {
    addon.dispose();
    document.body.dataset.renderer = 'dom';
  });
  try {
    term.loadAddon(addon);
  } catch {
    addon.dispose();
    return;
  }
  document.body.dataset.renderer = 'webgl';
  // Its cells are whole device pixels, at most a fraction of a pixel taller
  // than the DOM renderer's: only if that no longer fits is the font fitted
  // again (the addon has sized the screen by now).
  const screen = term.element.querySelector('.xterm-screen');
  const area = document.getElementById('screen');
  if (screen.offsetWidth > area.clientWidth || screen.offsetHeight > area.clientHeight) window.dispatchEvent(new Event('resize'));
}

// A task of its own when the main thread has nothing else to do (or a
// second at most, for a page kept busy); browsers without idle callbacks
// take the next task.
function idle() {
  return new Promise((resolve) => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => resolve(), { timeout: 1000 });
    else setTimeout(resolve, 0);
  });
}

// Where the device pixel ratio is emulated (Chromium headless, device mode)
// ResizeObserver's device-pixel-content-box comes in CSS pixels. The addon
// sizes its drawing buffer by that box but draws by devicePixelRatio, so at a
// ratio of 1.25 or 2 it drew the screen that much too large, cropped.
function devicePixelBoxAgrees() {
  if (!('devicePixelContentBoxSize' in ResizeObserverEntry.prototype)) return Promise.resolve(true);
  return new Promise((resolve) => {
    const probe = document.createElement('div');
    // Fixed at the corner: it never makes the page scroll.
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;width:100px;height:10px';
    document.body.append(probe);
    const observer = new ResizeObserver(([entry]) => {
      observer.disconnect();
      probe.remove();
      const device = entry.devicePixelContentBoxSize[0].inlineSize;
      resolve(Math.abs(device - 100 * devicePixelRatio) <= 1);
    });
    observer.observe(probe, { box: 'device-pixel-content-box' });
  });
}
