// The keys a game needs, on screen, for touch screens: digits, Enter,
// Backspace, Esc, Left and Right, and a key that opens the system keyboard for
// typing names. While the keypad is in use xterm.js's textarea asks for no
// keyboard (inputmode="none"), so the two don't fight over the screen.
const KEYS = [
  { area: 'k1', text: '1', bytes: '1' }, { area: 'k2', text: '2', bytes: '2' }, { area: 'k3', text: '3', bytes: '3' },
  { area: 'k4', text: '4', bytes: '4' }, { area: 'k5', text: '5', bytes: '5' }, { area: 'k6', text: '6', bytes: '6' },
  { area: 'k7', text: '7', bytes: '7' }, { area: 'k8', text: '8', bytes: '8' }, { area: 'k9', text: '9', bytes: '9' },
  { area: 'k0', text: '0', bytes: '0' },
  { area: 'left', text: '←', label: 'Šipka vlevo', bytes: '\x1b[D' },
  { area: 'right', text: '→', label: 'Šipka vpravo', bytes: '\x1b[C' },
  { area: 'esc', text: 'Esc', label: 'Esc: smazat odpověď', bytes: '\x1b' },
  { area: 'bs', text: '⌫', label: 'Backspace: smazat znak', bytes: '\x7f' },
  { area: 'enter', text: 'Enter', label: 'Enter', bytes: '\r' },
];

const TOUCH = '(pointer: coarse)';

// Shown before the screen is made, so that the font is fitted once to the
// area the keypad leaves; the screen is attached when it exists.
export function showKeypadOnTouchScreens() {
  const touch = matchMedia(TOUCH);
  const screen = { term: null };
  const { keypad, keyboard } = buildKeypad(screen);
  document.getElementById('screen').after(keypad);
  const apply = () => {
    keypad.hidden = !touch.matches;
    document.body.classList.toggle('with-keypad', touch.matches);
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

function buildKeypad(screen) {
  const keypad = document.createElement('div');
  keypad.id = 'keypad';
  keypad.setAttribute('role', 'group');
  keypad.setAttribute('aria-label', 'Klávesnice hry');
  // A press must not take the focus from the screen (that would close the system keyboard).
  keypad.addEventListener('mousedown', (event) => event.preventDefault());
  for (const key of KEYS) {
    const button = keyButton(key.area, key.text, key.label);
    button.addEventListener('click', () => screen.term?.input(key.bytes, true));
    keypad.append(button);
  }
  const keyboard = keyButton('kbd', '⌨', 'Klávesnice systému: psaní jmen');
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
  keypad.append(keyboard);
  return { keypad, keyboard };
}

function keyButton(area, text, label) {
  const button = document.createElement('button');
  button.type = 'button';
  button.style.gridArea = area;
  button.textContent = text;
  if (label) button.setAttribute('aria-label', label);
  return button;
}

// Open: the textarea takes text, so the system keyboard comes up for it; closed: it asks for none.
function setSystemKeyboard(term, button, open) {
  if (open) term.textarea?.removeAttribute('inputmode');
  else term.textarea?.setAttribute('inputmode', 'none');
  button.setAttribute('aria-pressed', String(open));
}
