#!/usr/bin/python3
"""Reads the colours of a band of text cells off a screenshot.

usage: cell_colours.py SHOT.png X Y WIDTH HEIGHT ROWS COLUMNS ROW FIRST LAST
The window at X, Y of WIDTH x HEIGHT pixels holds ROWS x COLUMNS cells; the
cells FIRST..LAST (from 1) of ROW are read. Prints the background (the most
common colour), the foreground (the colour of the most contrast with it that
covers a few pixels, so anti-aliased edges do not count) and their contrast
ratio as WCAG defines it: "rrggbb rrggbb ratio".
"""
import sys
from collections import Counter

from PIL import Image


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def main():
    shot, x, y, width, height, rows, columns, row, first, last = sys.argv[1:]
    x, y, width, height, rows, columns, row, first, last = map(
        int, (x, y, width, height, rows, columns, row, first, last))
    cell_w, cell_h = width / columns, height / rows
    # The middle of the cells' height: padding around the text area shifts
    # the rows a little, never by half a row.
    box = (round(x + (first - 1) * cell_w), round(y + (row - 1 + 0.2) * cell_h),
           round(x + last * cell_w), round(y + (row - 0.2) * cell_h))
    pixels = Counter(Image.open(shot).convert("RGB").crop(box).getdata())
    background = pixels.most_common(1)[0][0]
    candidates = [c for c, n in pixels.items() if n >= 4 and c != background]
    if not candidates:
        print(f"{background[0]:02x}{background[1]:02x}{background[2]:02x} none 1.0")
        return
    foreground = max(candidates, key=lambda c: contrast(c, background))
    hexes = ["".join(f"{v:02x}" for v in c) for c in (background, foreground)]
    print(f"{hexes[0]} {hexes[1]} {contrast(foreground, background):.2f}")


main()
