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
const LARGEST_FONT = 200;
const FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace';
const COLS = 80;
const ROWS = 25;

// Made and opened in two tasks (`between` waits for the next).
export async function createScreen(container, fontSize, between) {
  const term = new Terminal({
    cols: COLS,
    rows: ROWS,
    scrollback: 0,
    theme: PC_PALETTE,
    fontFamily: FONT_FAMILY,
    fontSize,
    lineHeight: 1,
    cursorStyle: 'underline',
    cursorBlink: false,
    cursorInactiveStyle: 'none',
    minimumContrastRatio: 1,
  });
  await between();
  term.open(container);
  term.onBell(() => {
    container.classList.add('bell');
    setTimeout(() => container.classList.remove('bell'), BELL_FLASH_MS);
  });
  return term;
}

// The room the screen has: the area's box (style.css gives it a height of its
// own in every layout, so the screen never changes the area).
function room(area) {
  return { width: area.clientWidth, height: area.clientHeight };
}

// The screen's size at a font size, as xterm.js makes it: its cell measured as
// xterm.js measures it (the advance of a W, the font's ascent plus descent)
// and rounded as its renderers round it in device pixels (WebGL to whole ones).
function screenSizer() {
  let context;
  try {
    context = new OffscreenCanvas(1, 1).getContext('2d');
  } catch {
    return null;
  }
  const probe = context?.measureText('W');
  if (!probe || !('fontBoundingBoxAscent' in probe)) return null;
  return (size) => {
    context.font = `${size}px ${FONT_FAMILY}`;
    const metrics = context.measureText('W');
    const ratio = devicePixelRatio;
    const webgl = document.body.dataset.renderer === 'webgl';
    const cellWidth = webgl ? Math.floor(metrics.width * ratio) : metrics.width * ratio;
    const cellHeight = Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * ratio);
    return { width: Math.round((cellWidth * COLS) / ratio), height: Math.round((cellHeight * ROWS) / ratio) };
  };
}

// The largest whole font size at which the 80 x 25 cells fit the area, found
// from the font's measure with no screen drawn at any other size; below the
// smallest the area scrolls (style.css centres the screen only where it fits).
export function fittingFontSize(area) {
  const sizeAt = screenSizer();
  if (!sizeAt) return null;
  const { width, height } = room(area);
  const fits = (size) => {
    const screen = sizeAt(size);
    return screen.width <= width && screen.height <= height;
  };
  let low = SMALLEST_FONT;
  let high = LARGEST_FONT;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (fits(middle)) low = middle;
    else high = middle - 1;
  }
  return low;
}

// Fits the font whenever the area's room has changed or the screen no longer
// fits it (another renderer); a call that finds neither does nothing. The
// size comes from the measure; the drawn screen is only checked, and made
// smaller should a renderer round otherwise (or where the measure is missing,
// the size scaled from the screen as drawn). `measured` is the size the
// screen was made with, measured for the area as it is now.
export function fontFitter(term, area, measured) {
  const screen = term.element.querySelector('.xterm-screen');
  const keyOf = (box) => `${box.width}x${box.height}@${devicePixelRatio}:${document.body.dataset.renderer}`;
  let fitted = null;
  let known = { key: keyOf(room(area)), size: measured };
  const fitsNow = (box) => screen.offsetWidth <= box.width && screen.offsetHeight <= box.height;
  return () => {
    const box = room(area);
    const key = keyOf(box);
    if (key === fitted && fitsNow(box)) return;
    let size = (key === known.key ? known.size : fittingFontSize(area))
      ?? Math.max(SMALLEST_FONT, Math.min(LARGEST_FONT, Math.floor(term.options.fontSize
        * Math.min(box.width / screen.offsetWidth, box.height / screen.offsetHeight))));
    known = { key, size };
    if (size !== term.options.fontSize) term.options.fontSize = size;
    while (size > SMALLEST_FONT && !fitsNow(box)) term.options.fontSize = --size;
    fitted = key;
  };
}
