// The page's entry: xterm.js (its ES module build, the smaller one) with its
// texts for assistive technology in Czech, the game started by page.js, and
// around it what lets every player reach the game: the keypad on touch
// screens, the screen-reader switch, the help, fullscreen, and once the
// first screen is drawn the WebGL renderer and the offline copy.
import { Terminal } from './xterm.js';
import { showFullscreenButton } from './fullscreen.js';
import { showHelpButton } from './help.js';
import { showKeypadOnTouchScreens } from './keypad.js';
import { keepForOffline } from './offline.js';
import { showScreenReaderSwitch } from './screen_reader.js';
import { useWebglRenderer } from './webgl.js';

Terminal.strings.promptLabel = 'Vstup hry: pište odpovědi a stiskněte Enter';
Terminal.strings.tooMuchOutput = 'Příliš mnoho textu najednou, čtení vynecháno';
window.Terminal = Terminal;
startEstranzo(createEstranzo);

const term = window.term;
const tools = document.getElementById('page-tools');
showHelpButton(tools, term);
showFullscreenButton(tools);
showScreenReaderSwitch(tools, term);
showKeypadOnTouchScreens(term);

// After the first screen: nothing here may hold up its paint.
whenFirstScreenIsDrawn(() => {
  useWebglRenderer(term);
  keepForOffline(document.getElementById('update-offer'));
});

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
