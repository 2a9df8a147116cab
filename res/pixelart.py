# The pieces the picture generators share: the standard 16-colour palette, the reading of a
# text pixel grid and a PNG writer.  Standard library only.

import struct
import sys
import zlib

# The standard 16-colour Windows VGA palette, in palette-index order, with the
# character that stands for each colour in the art.
PALETTE = [
    ("K", (0, 0, 0)),        # 0  black
    ("r", (128, 0, 0)),      # 1  dark red
    ("g", (0, 128, 0)),      # 2  dark green
    ("y", (128, 128, 0)),    # 3  olive
    ("b", (0, 0, 128)),      # 4  navy
    ("p", (128, 0, 128)),    # 5  purple
    ("t", (0, 128, 128)),    # 6  teal
    ("L", (192, 192, 192)),  # 7  light grey
    ("D", (128, 128, 128)),  # 8  dark grey
    ("R", (255, 0, 0)),      # 9  red
    ("G", (0, 255, 0)),      # 10 green
    ("Y", (255, 255, 0)),    # 11 yellow
    ("B", (0, 0, 255)),      # 12 blue
    ("M", (255, 0, 255)),    # 13 magenta
    ("C", (0, 255, 255)),    # 14 cyan
    ("W", (255, 255, 255)),  # 15 white
]


def index_of(char):
    """The palette index that char stands for."""
    return [ch for ch, _ in PALETTE].index(char)


def parse_grid(rows, width, height, symbols, source):
    """The rows of art as a height x width grid of symbols[char]; exits naming source, row and
    column on a wrong size or a character that symbols does not hold."""
    if len(rows) != height:
        sys.exit("%s: %d rows, expected %d" % (source, len(rows), height))
    grid = []
    for y, row in enumerate(rows):
        if len(row) != width:
            sys.exit("%s: row %d has %d columns, expected %d" % (source, y, len(row), width))
        line = []
        for x, ch in enumerate(row):
            if ch not in symbols:
                sys.exit("%s: unknown colour %r at row %d, column %d" % (source, ch, y, x))
            line.append(symbols[ch])
        grid.append(line)
    return grid


def png_bytes(pixels, scale):
    """An RGBA PNG of pixels (rows of (r, g, b, a)), each pixel blown up to scale x scale."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        line = b"".join(bytes(px) * scale for px in row)
        for _ in range(scale):
            raw += b"\x00" + line          # filter type 0 (None)
    ihdr = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
