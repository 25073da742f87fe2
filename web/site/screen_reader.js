// The switch for xterm.js's screen-reader mode: every screen's text then goes
// to the accessibility tree and new text is announced. It stays as the player
// left it, in this browser.
const REMEMBERED = 'estranzo.screenReader';

export function showScreenReaderSwitch(tools, term) {
  const label = document.createElement('label');
  label.className = 'switch';
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'screen-reader';
  label.append(box, ' Režim pro čtečku obrazovky');
  tools.append(label);

  box.checked = remembered() === 'on';
  term.options.screenReaderMode = box.checked;
  box.addEventListener('change', () => {
    term.options.screenReaderMode = box.checked;
    remember(box.checked ? 'on' : 'off');
  });
}

// Where the browser keeps nothing the switch still works, for this visit.
function remembered() {
  try {
    return localStorage.getItem(REMEMBERED);
  } catch {
    return null;
  }
}

function remember(value) {
  try {
    localStorage.setItem(REMEMBERED, value);
  } catch {
    // not kept: see above
  }
}
