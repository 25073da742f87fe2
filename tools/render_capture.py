#!/usr/bin/env python3
"""Draws a tmux capture (capture-pane -p -e) as a PNG of a PC text screen.

The colours are the 16 of the PC text palette; the shade and block characters
are drawn as pixel patterns, so that neighbouring cells join as they do on the
console. tmux leaves out the blanks at the end of a row even where they are
coloured, so the cells it leaves out get the background given by --blank.
Needs Pillow (Debian: python3-pil) and a monospaced font with Czech letters.
"""
import argparse
import re

from PIL import Image, ImageDraw, ImageFont

# The PC palette in the terminal's numbering (red is 1, blue is 4).
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# PC colour numbers (blue is 1) to the terminal's, for --blank.
PC_TO_TERMINAL = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
DEFAULT_FG, DEFAULT_BG = 7, 0

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[ -/]*[@-~]|[()][0-9A-Za-z]|.)")


def colour_256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return (grey, grey, grey)


def apply_sgr(params, state):
    codes = [int(c) if c else 0 for c in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg=PALETTE[DEFAULT_FG], bg=PALETTE[DEFAULT_BG], reverse=False)
        elif c == 7:
            state["reverse"] = True
        elif c == 27:
            state["reverse"] = False
        elif 30 <= c <= 37:
            state["fg"] = PALETTE[c - 30]
        elif 90 <= c <= 97:
            state["fg"] = PALETTE[c - 90 + 8]
        elif c == 39:
            state["fg"] = PALETTE[DEFAULT_FG]
        elif 40 <= c <= 47:
            state["bg"] = PALETTE[c - 40]
        elif 100 <= c <= 107:
            state["bg"] = PALETTE[c - 100 + 8]
        elif c == 49:
            state["bg"] = PALETTE[DEFAULT_BG]
        elif c in (38, 48) and i + 1 < len(codes):
            key = "fg" if c == 38 else "bg"
            if codes[i + 1] == 5 and i + 2 < len(codes):
                state[key] = colour_256(codes[i + 2])
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                state[key] = tuple(codes[i + 2:i + 5])
                i += 4
        i += 1


def parse(text, rows, columns, blank):
    """Rows of (character, foreground, background) cells."""
    screen = [[(" ", PALETTE[DEFAULT_FG], blank)] * columns for _ in range(rows)]
    # The colours run on from one row to the next, as tmux writes them.
    state = {"fg": PALETTE[DEFAULT_FG], "bg": PALETTE[DEFAULT_BG], "reverse": False}
    for row, line in enumerate(text.split("\n")[:rows]):
        column, i = 0, 0
        while i < len(line):
            if line[i] == "\x1b":
                m = SGR.match(line, i)
                if m:
                    apply_sgr(m.group(1), state)
                    i = m.end()
                    continue
                m = OTHER_ESCAPE.match(line, i)
                i = m.end() if m else i + 1
                continue
            if column < columns:
                fg, bg = state["fg"], state["bg"]
                if state["reverse"]:
                    fg, bg = bg, fg
                screen[row][column] = (line[i], fg, bg)
            column += 1
            i += 1
    return screen


# Shades as the share of lit pixels in a repeating pattern over the whole picture.
def shade_lit(ch, x, y):
    if ch == "\u2591":
        return (x + 2 * (y % 2)) % 4 == 0
    if ch == "\u2592":
        return (x + y) % 2 == 0
    if ch == "\u2593":
        return (x + 2 * (y % 2)) % 4 != 0
    return False


def block_box(ch, w, h):
    """The lit rectangle of a block character, relative to its cell."""
    return {
        "\u2588": (0, 0, w, h), "\u2580": (0, 0, w, h // 2), "\u2584": (0, h // 2, w, h),
        "\u258c": (0, 0, w // 2, h), "\u2590": (w // 2, 0, w, h),
    }.get(ch)


def render(screen, font, cell_w, cell_h, cursor):
    rows, columns = len(screen), len(screen[0])
    image = Image.new("RGB", (columns * cell_w, rows * cell_h))
    draw = ImageDraw.Draw(image)
    pixels = image.load()
    ascent, descent = font.getmetrics()
    top = (cell_h - ascent - descent) // 2
    for r, cells in enumerate(screen):
        for c, (ch, fg, bg) in enumerate(cells):
            x0, y0 = c * cell_w, r * cell_h
            draw.rectangle([x0, y0, x0 + cell_w - 1, y0 + cell_h - 1], fill=bg)
            if ch in "\u2591\u2592\u2593":
                for y in range(y0, y0 + cell_h):
                    for x in range(x0, x0 + cell_w):
                        if shade_lit(ch, x, y):
                            pixels[x, y] = fg
            elif block_box(ch, cell_w, cell_h):
                bx0, by0, bx1, by1 = block_box(ch, cell_w, cell_h)
                draw.rectangle([x0 + bx0, y0 + by0, x0 + bx1 - 1, y0 + by1 - 1], fill=fg)
            elif ch != " ":
                draw.text((x0, y0 + top), ch, font=font, fill=fg)
    if cursor:
        c, r = cursor
        fg = screen[r][c][1]
        x0, y0 = c * cell_w, r * cell_h
        draw.rectangle([x0, y0 + cell_h - 3, x0 + cell_w - 1, y0 + cell_h - 2], fill=fg)
    return image


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("capture", help="the output of tmux capture-pane -p -e")
    parser.add_argument("png")
    parser.add_argument("--size", default="80x25", help="columns x rows")
    parser.add_argument("--blank", type=int, default=0, help="PC colour of the cells tmux leaves out")
    parser.add_argument("--cursor", help="column,row of an underline cursor, from 0")
    parser.add_argument("--font", default="/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
    parser.add_argument("--font-size", type=int, default=16)
    args = parser.parse_args()

    columns, rows = (int(n) for n in args.size.split("x"))
    with open(args.capture, encoding="utf-8") as f:
        text = f.read()
    font = ImageFont.truetype(args.font, args.font_size)
    cell_w = int(round(font.getlength("M"))) + 1
    cell_h = 2 * cell_w
    screen = parse(text, rows, columns, PALETTE[PC_TO_TERMINAL[args.blank]])
    cursor = tuple(int(n) for n in args.cursor.split(",")) if args.cursor else None
    render(screen, font, cell_w, cell_h, cursor).save(args.png, optimize=True)


if __name__ == "__main__":
    main()
