// A file handed to the browser's downloads, its bytes exactly as given.
//
// Firefox then opens its downloads panel over the page (unless the player has
// turned that off), and the panel takes the keyboard: the next Enter meant for
// the game would open the file. A page cannot take the focus back from it
// (Firefox refuses window.focus() and an element's focus() does not reach
// past its own window), so when the window loses the focus just after a
// download, the page says how to come back, and once the window has the
// focus again, so has the element that had it.
const LOST_FOCUS_WITHIN_MS = 3000;
const NOTE_ID = 'download-note';

export function downloadFile(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
  watchFocusAfterDownload();
}

function watchFocusAfterDownload() {
  const onBlur = () => {
    stop();
    // Another tab or program took it, not a pop-up over this page.
    if (document.visibilityState !== 'visible') return;
    const had = document.activeElement;
    const note = showNote();
    window.addEventListener('focus', () => {
      note.hidden = true;
      if (had?.isConnected && (document.activeElement === null || document.activeElement === document.body)) had.focus();
    }, { once: true });
  };
  const stop = () => {
    clearTimeout(timer);
    window.removeEventListener('blur', onBlur);
  };
  const timer = setTimeout(stop, LOST_FOCUS_WITHIN_MS);
  window.addEventListener('blur', onBlur);
}

// Beside the list of saved games, where the download was asked for.
function showNote() {
  let note = document.getElementById(NOTE_ID);
  if (!note) {
    note = document.createElement('p');
    note.id = NOTE_ID;
    note.className = 'warning';
    note.setAttribute('role', 'alert');
    note.textContent = 'Stažený soubor ukazuje prohlížeč ve svém panelu, který teď má klávesnici. Do hry se vrátíte ' +
      'klávesou Esc nebo klepnutím na herní obrazovku (Enter by stažený soubor otevřel).';
    const list = document.getElementById('saved-games');
    if (list) list.after(note);
    else document.body.append(note);
  }
  note.hidden = false;
  return note;
}
