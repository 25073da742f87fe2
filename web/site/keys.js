// Which keys pressed on the game's screen go to the game and which stay the
// browser's. The game gets what it reads: characters, Enter, Backspace, Tab,
// Esc, the editing and arrow keys (with Ctrl), the function keys, Ctrl+C as
// *Break* and Ctrl+Z, and the Ctrl keys that are those keys in a terminal
// (Ctrl+H, I, J, M, [). The browser keeps its shortcuts that the game does
// not use (Ctrl+L, Ctrl+F, Ctrl+P, Alt+D, Ctrl+Shift+..., reload, full screen).
// With a selection on the screen Ctrl+C copies it, as terminal emulators do;
// Ctrl+V pastes like Ctrl+Shift+V. F6 leaves the screen for the panel (and
// comes back from it), as the browsers' F6 moves between the parts of a window.

export const LEAVE_KEY = 'F6';

// The function keys the browser keeps: find next, reload, caret browsing, full screen, developer tools.
const BROWSER_FUNCTION_KEYS = new Set(['F3', 'F5', 'F7', 'F11', 'F12']);
// Ctrl with these is a key of the game (as the control byte a terminal sends).
const GAME_CTRL_KEYS = new Set(['c', 'z', 'h', 'i', 'j', 'm', '[']);
const GAME_CTRL_NAMED = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End',
  'Insert', 'Delete', 'Backspace', 'Enter', 'Tab', 'Escape', 'PageUp', 'PageDown']);

// 'game', 'browser', 'copy', 'paste' or 'leave' for a keyboard event on the screen.
export function keyAction(event, hasSelection) {
  const { key, ctrlKey: ctrl, altKey: alt, shiftKey: shift, metaKey: meta } = event;
  // AltGr (Ctrl+Alt on some systems) types a character of the keyboard's layout.
  if (key.length === 1 && (event.getModifierState?.('AltGraph') || (ctrl && alt && !/^[a-z]$/i.test(key)))) return 'game';
  if (key === LEAVE_KEY && !ctrl && !alt && !meta) return 'leave';
  if (meta || alt) return 'browser';
  if (BROWSER_FUNCTION_KEYS.has(key)) return 'browser';
  if (!ctrl) return 'game';
  const lower = key.length === 1 ? key.toLowerCase() : key;
  if (lower === 'v') return 'paste';
  if (lower === 'c' && hasSelection) return 'copy';
  if (shift) return GAME_CTRL_NAMED.has(key) && key !== 'Tab' ? 'game' : 'browser';
  if (GAME_CTRL_KEYS.has(lower) || GAME_CTRL_NAMED.has(key)) return key === 'Tab' ? 'browser' : 'game';
  return 'browser';
}

// Puts the rule on `term`. `leave` moves the focus away; `overKey` takes a key
// while the game is over (returns true when it used it).
export function attachKeys(term, { leave, overKey }) {
  term.attachCustomKeyEventHandler((event) => {
    const action = keyAction(event, term.hasSelection());
    if (event.type === 'keydown' && overKey(event, action)) {
      event.preventDefault();
      return false;
    }
    switch (action) {
      case 'leave':
        if (event.type === 'keydown') {
          event.preventDefault();
          leave();
        }
        return false;
      case 'copy':
      case 'paste':
      case 'browser':
        // Left to the browser: its copy and paste reach xterm.js's own handlers.
        return false;
      default:
        return true;
    }
  });
}
