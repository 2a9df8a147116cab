# Makes Tarvik's main icon, a grey eight-toothed cogwheel, as the 32-pixel bitmap of the window and
# the version record: Tarvik.ico, and Tarvik.png for the icon theme's 32-pixel folder. Larger sizes
# come from the scalable drawing (make_scalable_icon.py).
# Run from the repository root: python3 res/icon/make_icon.py (standard library only; writes next to itself).

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pixelart import PALETTE, parse_grid, png_bytes  # noqa: E402

# The art uses the palette's characters; '.' is transparent.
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


def parse_art():
    """Return a SIZE x SIZE grid of palette indices (None = transparent)."""
    symbols = {ch: i for i, (ch, _) in enumerate(PALETTE)}
    symbols[TRANSPARENT] = None
    return parse_grid(ART, SIZE, SIZE, symbols, "the icon's art")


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


def rgba(grid):
    """The grid's pixels as (r, g, b, a), transparent ones clear."""
    return [[(0, 0, 0, 0) if idx is None else PALETTE[idx][1] + (255,) for idx in row]
            for row in grid]


def main():
    grid = parse_art()
    here = os.path.dirname(os.path.abspath(__file__))
    outputs = {
        "Tarvik.ico": ico_bytes(grid),
        "Tarvik.png": png_bytes(rgba(grid), 1),
    }
    for name, data in outputs.items():
        path = os.path.join(here, name)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (path, len(data)))


if __name__ == "__main__":
    main()
