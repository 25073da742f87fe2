// Browsers load no module, and no wasm, from a page opened as a file; a
// classic script still runs there, and the content policy allows no inline one.
if (location.protocol === 'file:') {
  document.getElementById('file-note').hidden = false;
  document.getElementById('terminal').hidden = true;
  document.getElementById('screen-loading').hidden = true;
  document.getElementById('panel').hidden = true;
}
