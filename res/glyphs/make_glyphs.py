# Makes the six toolbar glyph bitmaps from their text sources: Btn*.txt -> Btn*.bmp, beside
# this script.  Run: python3 res/glyphs/make_glyphs.py [--out DIR] [--preview FILE.png]
# (standard library only).
#
# A source is 16 lines of 16 characters, one per pixel, top row first, in the palette
# characters of pixelart.py; '.' is the olive background that the buttons draw transparent.
# Lines starting with '#' are comments.  Each bitmap is 32 x 16 pixels at 4 bits per pixel:
# the picture on the left and, on the right, its etched disabled form derived by rule.

import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pixelart import PALETTE, index_of, parse_grid, png_bytes  # noqa: E402

BUTTONS = ["BtnExit", "BtnCopy", "BtnHints", "BtnSorted", "BtnFont", "BtnHelp"]
SIZE = 16
BACKGROUND = index_of("y")      # olive: the bottom-left pixel, drawn transparent
SHADOW = index_of("D")
HIGHLIGHT = index_of("W")
BUTTON_FACE = (192, 192, 192)  # Windows' clBtnFace, for the preview


def read_source(path):
    """The glyph in path as a 16 x 16 grid of palette indices."""
    with open(path, encoding="ascii") as f:
        rows = [line.rstrip("\n") for line in f if not line.startswith("#")]
    # Olive is the background; as a picture colour it would vanish with it.
    symbols = {ch: i for i, (ch, _) in enumerate(PALETTE) if i != BACKGROUND}
    symbols["."] = BACKGROUND
    glyph = parse_grid(rows, SIZE, SIZE, symbols, os.path.basename(path))
    # The button takes its transparent colour from the bitmap's bottom-left pixel.
    if glyph[SIZE - 1][0] != BACKGROUND:
        sys.exit("%s: the bottom-left pixel must be the background '.'" % os.path.basename(path))
    return glyph


def etched(glyph):
    """The disabled look of glyph: every pixel that is not background becomes the shape, drawn
    in dark grey over a white copy of it one pixel down and to the right."""
    shape = [(x, y) for y in range(SIZE) for x in range(SIZE) if glyph[y][x] != BACKGROUND]
    result = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for x, y in shape:
        if x + 1 < SIZE and y + 1 < SIZE:
            result[y + 1][x + 1] = HIGHLIGHT
    for x, y in shape:
        result[y][x] = SHADOW
    return result


def bmp_bytes(up, disabled):
    """A 4-bpp Windows bitmap file of the two glyphs side by side, rows bottom-up."""
    rows = [left + right for left, right in zip(up, disabled)]
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(0, len(row), 2):
            pixels.append(row[x] << 4 | row[x + 1])   # left pixel in the high nibble
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40,             # biSize
        2 * SIZE,       # biWidth
        SIZE,           # biHeight: positive, so bottom-up
        1,              # biPlanes
        4,              # biBitCount
        0,              # biCompression (BI_RGB)
        len(pixels),    # biSizeImage
        0, 0,           # resolution
        len(PALETTE),   # biClrUsed
        0,              # biClrImportant: all
    )
    return file_header + info_header + palette + bytes(pixels)


def preview(glyphs):
    """An RGBA picture of every glyph on the button face: enlarged 8x (up and disabled), and
    in a row at 1x and at 2x."""
    big, gap = 8, 8
    width = 2 * SIZE * big + 3 * gap
    height = len(glyphs) * (SIZE * big + gap) + 3 * SIZE + 3 * gap
    canvas = [[BUTTON_FACE + (255,)] * width for _ in range(height)]

    def paint(glyph, left, top, scale):
        for y, row in enumerate(glyph):
            for x, idx in enumerate(row):
                if idx == BACKGROUND:
                    continue
                for dy in range(scale):
                    canvas[top + y * scale + dy][left + x * scale:left + (x + 1) * scale] = \
                        [PALETTE[idx][1] + (255,)] * scale

    for n, (up, disabled) in enumerate(glyphs):
        top = gap + n * (SIZE * big + gap)
        paint(up, gap, top, big)
        paint(disabled, 2 * gap + SIZE * big, top, big)
    top = len(glyphs) * (SIZE * big + gap) + gap
    for n, (up, _) in enumerate(glyphs):
        paint(up, gap + n * (SIZE + 4), top, 1)
        paint(up, gap + n * (2 * SIZE + 8), top + SIZE + gap, 2)
    return canvas


def main():
    parser = argparse.ArgumentParser(description="Writes the toolbar glyph bitmaps.")
    parser.add_argument("--out", default=HERE, help="folder for the .bmp files")
    parser.add_argument("--preview", help="also write an enlarged PNG of every glyph here")
    args = parser.parse_args()
    glyphs = []
    for name in BUTTONS:
        up = read_source(os.path.join(HERE, name + ".txt"))
        glyphs.append((up, etched(up)))
        with open(os.path.join(args.out, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(*glyphs[-1]))
    if args.preview:
        with open(args.preview, "wb") as f:
            f.write(png_bytes(preview(glyphs), 1))


if __name__ == "__main__":
    main()
