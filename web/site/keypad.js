// The keys a game needs, on screen, for touch screens: digits, Enter,
// Backspace, Esc, Left and Right, and a key that opens the system keyboard for
// typing names. While the keypad is in use xterm.js's textarea asks for no
// keyboard (inputmode="none"), so the two don't fight over the screen. The
// keypad is in index.html and style.css shows it on touch screens, so that the
// first paint already has the layout the screen is fitted to; here its keys
// get what they send.
const BYTES = {
  k1: '1', k2: '2', k3: '3', k4: '4', k5: '5', k6: '6', k7: '7', k8: '8', k9: '9', k0: '0',
  left: '\x1b[D', right: '\x1b[C', esc: '\x1b', bs: '\x7f', enter: '\r',
};

const TOUCH = '(pointer: coarse)';

// Returns what takes the screen once it exists.
export function showKeypadOnTouchScreens() {
  const touch = matchMedia(TOUCH);
  const screen = { term: null };
  const keypad = document.getElementById('keypad');
  const keyboard = attachKeys(keypad, screen);
  const apply = () => {
    if (!screen.term) return;
    if (touch.matches) setSystemKeyboard(screen.term, keyboard, false);
    else screen.term.textarea?.removeAttribute('inputmode');
    // The screen area changed: the font is fitted again.
    window.dispatchEvent(new Event('resize'));
  };
  touch.addEventListener('change', apply);
  apply();
  return (term) => {
    screen.term = term;
    apply();
  };
}

function attachKeys(keypad, screen) {
  // A press must not take the focus from the screen (that would close the system keyboard).
  keypad.addEventListener('mousedown', (event) => event.preventDefault());
  for (const button of keypad.querySelectorAll('button[data-key]')) {
    const bytes = BYTES[button.dataset.key];
    if (bytes !== undefined) button.addEventListener('click', () => screen.term?.input(bytes, true));
  }
  const keyboard = keypad.querySelector('[data-key="kbd"]');
  keyboard.addEventListener('click', () => {
    const term = screen.term;
    if (!term) return;
    const open = keyboard.getAttribute('aria-pressed') !== 'true';
    setSystemKeyboard(term, keyboard, open);
    // Focused again, the textarea brings up the keyboard its inputmode asks for.
    term.textarea?.blur();
    term.focus();
    if (open) term.textarea?.addEventListener('blur', () => setSystemKeyboard(term, keyboard, false), { once: true });
  });
  return keyboard;
}

// Open: the textarea takes text, so the system keyboard comes up for it; closed: it asks for none.
function setSystemKeyboard(term, button, open) {
  if (open) term.textarea?.removeAttribute('inputmode');
  else term.textarea?.setAttribute('inputmode', 'none');
  button.setAttribute('aria-pressed', String(open));
}
