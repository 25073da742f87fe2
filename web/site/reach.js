// What lets every player reach the game, around page.js: xterm.js (its ES
// module build, the smaller one) with its texts for assistive technology in
// Czech; then the keypad on touch screens, the screen-reader switch, the help
// and fullscreen; and once the first screen is drawn the WebGL renderer and
// the offline copy, which must not hold up its paint.
import { Terminal } from './xterm.js';
import { showFullscreenButton } from './fullscreen.js';
import { showHelpButton } from './help.js';
import { showKeypadOnTouchScreens } from './keypad.js';
import { keepForOffline } from './offline.js';
import { showScreenReaderSwitch } from './screen_reader.js';
import { useWebglRenderer } from './webgl.js';

// page.js creates its screen from the global Terminal.
export function loadTerminal() {
  Terminal.strings.promptLabel = 'Vstup hry: pište odpovědi a stiskněte Enter';
  Terminal.strings.tooMuchOutput = 'Příliš mnoho textu najednou, čtení vynecháno';
  window.Terminal = Terminal;
}

export function reachEveryone(term) {
  const tools = document.getElementById('page-tools');
  showHelpButton(tools, term);
  showFullscreenButton(tools);
  showScreenReaderSwitch(tools, term);
  showKeypadOnTouchScreens(term);
  whenFirstScreenIsDrawn(() => {
    useWebglRenderer(term);
    keepForOffline(document.getElementById('update-offer'));
  });
}

function whenFirstScreenIsDrawn(then) {
  const drawn = () => document.body.dataset.game === 'waiting' || document.body.dataset.game === 'over';
  const paint = () => requestAnimationFrame(() => setTimeout(then, 0));
  if (drawn()) {
    paint();
    return;
  }
  const watch = new MutationObserver(() => {
    if (!drawn()) return;
    watch.disconnect();
    paint();
  });
  watch.observe(document.body, { attributes: true, attributeFilter: ['data-game'] });
}
