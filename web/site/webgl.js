// The WebGL renderer draws the shade blocks of the logo without the thin seams
// the DOM renderer leaves between cells. It comes after the first screen; where
// WebGL is missing or its context is lost the DOM renderer stays or comes back.
// body[data-renderer] says which one draws.
export async function useWebglRenderer(term) {
  document.body.dataset.renderer = 'dom';
  if (!hasWebgl2()) return;
  let WebglAddon;
  try {
    ({ WebglAddon } = await import('./addon-webgl.mjs'));
  } catch {
    return;
  }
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
  // The cells may measure differently: the font is fitted again.
  window.dispatchEvent(new Event('resize'));
}

function hasWebgl2() {
  try {
    const gl = document.createElement('canvas').getContext('webgl2');
    gl?.getExtension('WEBGL_lose_context')?.loseContext();
    return gl !== null;
  } catch {
    return false;
  }
}
