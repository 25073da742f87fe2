// The game's 80 x 25 screen: xterm.js with the PC palette, and the font size
// that fits it into its area.

// The PC's 16 colours, in the terminal's numbering (the presenter maps PC blue to SGR blue).
const PC_PALETTE = {
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  background: '#000000', foreground: '#aaaaaa', cursor: '#ffffff', cursorAccent: '#0000aa',
};

const BELL_FLASH_MS = 120;
const SMALLEST_FONT = 6;

export function createScreen(container) {
  const term = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 0,
    theme: PC_PALETTE,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: 16,
    lineHeight: 1,
    cursorStyle: 'underline',
    cursorBlink: false,
    cursorInactiveStyle: 'none',
    minimumContrastRatio: 1,
  });
  term.open(container);
  term.onBell(() => {
    container.classList.add('bell');
    setTimeout(() => container.classList.remove('bell'), BELL_FLASH_MS);
  });
  return term;
}

// The largest whole font size at which the 80 x 25 cells fit the area; below
// the smallest the area scrolls (style.css centres the screen only where it fits).
export function fitFont(term, area) {
  const screen = term.element.querySelector('.xterm-screen');
  const fits = () => screen.offsetWidth <= area.clientWidth && screen.offsetHeight <= area.clientHeight;
  let size = term.options.fontSize;
  const scale = Math.min(area.clientWidth / screen.offsetWidth, area.clientHeight / screen.offsetHeight);
  size = Math.max(SMALLEST_FONT, Math.floor(size * scale));
  term.options.fontSize = size;
  while (size > SMALLEST_FONT && !fits()) term.options.fontSize = --size;
  while (size < 200) {
    term.options.fontSize = size + 1;
    if (!fits()) {
      term.options.fontSize = size;
      break;
    }
    ++size;
  }
}
