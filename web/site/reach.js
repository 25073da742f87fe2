// What lets every player reach the game, around page.js: xterm.js (its ES
// module build, the smaller one) with its texts for assistive technology in
// Czech, and the keypad on touch screens (it shapes the layout); once the
// first screen is drawn, the help, fullscreen, the screen-reader switch, the
// WebGL renderer and the offline copy, none of which may hold up its paint.
import { showKeypadOnTouchScreens } from './keypad.js';

// page.js creates its screen from the global Terminal. Imported, not part of
// page.js's own module graph, so that the panel is live before xterm.js has come.
export async function loadTerminal() {
  const { Terminal } = await import('./xterm.js');
  Terminal.strings.promptLabel = 'Vstup hry: pište odpovědi a stiskněte Enter';
  Terminal.strings.tooMuchOutput = 'Příliš mnoho textu najednou, čtení vynecháno';
  window.Terminal = Terminal;
}

// Before the screen is made: what shapes its area (the keypad on touch
// screens). Returns what takes the screen once it exists.
export function shapeScreenArea() {
  const attachKeypad = showKeypadOnTouchScreens();
  return (term) => reachEveryone(term, attachKeypad);
}

function reachEveryone(term, attachKeypad) {
  attachKeypad(term);
  // The screen's area changes without the window (the panel grows by the tools
  // below, the keypad comes or goes): the font is fitted again if it did change.
  new ResizeObserver(() => window.dispatchEvent(new Event('resize'))).observe(document.getElementById('screen'));
  whenFirstScreenIsDrawn(async () => {
    const [help, fullscreen, screenReader, webgl, offline] = await Promise.all(
      ['./help.js', './fullscreen.js', './screen_reader.js', './webgl.js', './offline.js'].map((module) => import(module)));
    const tools = document.getElementById('page-tools');
    help.showHelpButton(tools, term);
    fullscreen.showFullscreenButton(tools);
    screenReader.showScreenReaderSwitch(tools, term);
    // The panel grew: fitted again in this task (if the screen's area changed),
    // before anything measures the screen.
    window.dispatchEvent(new Event('resize'));
    webgl.useWebglRenderer(term);
    offline.keepForOffline(document.getElementById('update-offer'));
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
