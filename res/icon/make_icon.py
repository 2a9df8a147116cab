# Makes Tarvik's main icon, a grey eight-toothed cogwheel: Tarvik.ico, Tarvik.png and Tarvik-256.png.
# Run from the repository root: python3 res/icon/make_icon.py (standard library only; writes next to itself).

import os
import struct
import sys
import zlib

# The standard 16-colour Windows VGA palette, in palette-index order, with the
# character that stands for each colour in the art.  '.' is transparent.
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
TRANSPARENT = "."

# 32 x 32, top row first.  Lit from the upper left: white/light-grey bevels
# on the upper-left faces, dark grey on the lower-right ones; the hub is a
# raised rim, a light grey ring, a dark grey ring and a black centre hole.
ART = [
    "................................",
    "............KKKKKKKK............",
    "............KWWWWWLK............",
    ".......KK...KWLLLLDK...KK.......",
    "......KWWK..KWLLLLDK..KWWK......",
    ".....KWWLLK.KWLLLLDK.KWWLLK.....",
    "....KWWLLLLKWWLLLLLLKWWLLLLK....",
    "...KWWLLLLLWWLLLLLLLWWLLLLLDK...",
    "...KWLLLLLLLLLLLLLLLLLLLLLDDK...",
    "....KLLLLLLLLLWWWWLLLLLLLDDK....",
    ".....KLLLLLLWWLLLLWWLLLLDDK.....",
    "......KWLLLWLLLLLLLLLLLLDK......",
    ".KKKKKWWLLWLLLDDDDLLLDLLLLKKKKK.",
    ".KWWWWWLLLWLLDKKKKDLLDLLLLWWWLK.",
    ".KWLLLLLLWLLDKKKKKKDLLDLLLLLLDK.",
    ".KWLLLLLLWLLDKKKKKKDLLDLLLLLLDK.",
    ".KWLLLLLLWLLDKKKKKKDLLDLLLLLLDK.",
    ".KWLLLLLLWLLDKKKKKKDLLDLLLLLLDK.",
    ".KLDDDLLLLWLLDKKKKDLLDLLLDDDDDK.",
    ".KKKKKLLLLWLLLDDDDLLLDLLDDKKKKK.",
    "......KWLLLLLLLLLLLLDLLLDK......",
    ".....KWWLLLLDDLLLLDDLLLLLLK.....",
    "....KWWLLLLLLLDDDDLLLLLLLLLK....",
    "...KWWLLLLLLLLLLLLLLLLLLLLLDK...",
    "...KWLLLLLDDLLLLLLLDDLLLLLDDK...",
    "....KLLLLDDKLLLLLLDDKLLLLDDK....",
    ".....KLLDDK.KWLLLLDK.KLLDDK.....",
    "......KDDK..KWLLLLDK..KDDK......",
    ".......KK...KWLLLLDK...KK.......",
    "............KLDDDDDK............",
    "............KKKKKKKK............",
    "................................",
]

SIZE = 32
BIG_SCALE = 8


def parse_art():
    """Return a SIZE x SIZE grid of palette indices (None = transparent)."""
    index_of = {ch: i for i, (ch, _) in enumerate(PALETTE)}
    if len(ART) != SIZE:
        sys.exit("art has %d rows, expected %d" % (len(ART), SIZE))
    grid = []
    for y, row in enumerate(ART):
        if len(row) != SIZE:
            sys.exit("art row %d has %d columns, expected %d" % (y, len(row), SIZE))
        line = []
        for x, ch in enumerate(row):
            if ch == TRANSPARENT:
                line.append(None)
            elif ch in index_of:
                line.append(index_of[ch])
            else:
                sys.exit("unknown colour character %r at row %d, column %d" % (ch, y, x))
        grid.append(line)
    return grid


def ico_bytes(grid):
    """A .ico with one 32x32 4-bpp BITMAPINFOHEADER image plus AND mask."""
    xor_stride = (SIZE * 4 + 31) // 32 * 4   # 16 bytes per row
    and_stride = (SIZE * 1 + 31) // 32 * 4   # 4 bytes per row
    xor = bytearray()
    mask = bytearray()
    for row in reversed(grid):               # DIB rows are stored bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, idx in enumerate(row):
            value = 0 if idx is None else idx
            if x % 2 == 0:
                line[x // 2] |= value << 4    # left pixel in the high nibble
            else:
                line[x // 2] |= value
            if idx is None:
                bits[x // 8] |= 0x80 >> (x % 8)   # 1 = transparent
        xor += line
        mask += bits
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
    pixels = bytes(xor) + bytes(mask)
    header = struct.pack(
        "<IiiHHIIiiII",
        40,             # biSize
        SIZE,           # biWidth
        SIZE * 2,       # biHeight: XOR bitmap + AND mask
        1,              # biPlanes
        4,              # biBitCount
        0,              # biCompression (BI_RGB)
        len(pixels),    # biSizeImage
        0, 0,           # resolution
        16,             # biClrUsed
        0,              # biClrImportant
    )
    image = header + palette + pixels
    icondir = struct.pack("<HHH", 0, 1, 1)  # reserved, type 1 (icon), 1 image
    entry = struct.pack(
        "<BBBBHHII",
        SIZE, SIZE,     # width, height
        16,             # colour count
        0,              # reserved
        1,              # planes
        4,              # bit count
        len(image),     # bytes in resource
        len(icondir) + 16,  # offset of the image data
    )
    return icondir + entry + image


def png_bytes(grid, scale):
    """An RGBA PNG of the grid, each pixel blown up to scale x scale."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    side = SIZE * scale
    raw = bytearray()
    for row in grid:
        line = bytearray()
        for idx in row:
            if idx is None:
                px = b"\x00\x00\x00\x00"
            else:
                px = bytes(PALETTE[idx][1]) + b"\xff"
            line += px * scale
        for _ in range(scale):
            raw += b"\x00" + line          # filter type 0 (None)
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    grid = parse_art()
    here = os.path.dirname(os.path.abspath(__file__))
    outputs = {
        "Tarvik.ico": ico_bytes(grid),
        "Tarvik.png": png_bytes(grid, 1),
        "Tarvik-256.png": png_bytes(grid, BIG_SCALE),
    }
    for name, data in outputs.items():
        path = os.path.join(here, name)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (path, len(data)))


if __name__ == "__main__":
    main()
