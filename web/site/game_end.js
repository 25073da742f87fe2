// After a game ends its last screen stays on view and keys go nowhere. The
// first key only closes that screen, leaving a note of how to start again; the
// new game takes a press of the panel's "Nová hra", so a repeated or doubled
// Enter at the end cannot skip the last screen and the title.
const CLOSED_SCREEN = [
  '',
  ' Hra skončila.',
  '',
  ' Novou hru začnete tlačítkem „Nová hra“ na panelu.',
  ' Klávesou F6 se na panel přesunete, Enter pak hru spustí.',
].join('\r\n');

// The keys that by themselves type nothing do not close the screen.
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'OS']);

export class GameEnd {
  // `write` shows bytes on the screen.
  constructor(write, box, button) {
    this.write = write;
    this.box = box;
    this.button = button;
    this.over = false;
    this.lastScreenShown = false;
  }

  // The game is over; resolves when a new game is asked for.
  wait() {
    this.over = true;
    this.lastScreenShown = true;
    this.box.hidden = false;
    return new Promise((resolve) => {
      this.button.addEventListener('click', () => {
        this.over = false;
        this.box.hidden = true;
        resolve();
      }, { once: true });
    });
  }

  // A key pressed on the screen while the game is over: true when it was
  // taken here (every key is, then).
  key(event, action) {
    if (!this.over) return false;
    if (action !== 'game' || MODIFIERS.has(event.key)) return action === 'game';
    if (this.lastScreenShown) {
      this.lastScreenShown = false;
      this.write('\x1b[0m\x1b[2J\x1b[H' + CLOSED_SCREEN);
    }
    return true;
  }
}
