"""Tells whether a window manager drew a title bar's caption whole, from two screenshots of
title bars with the same caption, both of the active window: BOX, the title bar in question,
and REFERENCE, that of a window wide enough for any caption. A caption that does not fit is
shortened with an ellipsis in its middle, so the middle half of BOX's title bar appears
somewhere in REFERENCE's, pixel for pixel, only when the caption is drawn whole.

Usage: title_drawn_whole.py BOX.ppm REFERENCE.ppm (binary PPM, 8 bits a channel)
Exits with 0 when the caption is whole, 1 when it is not."""
import re
import sys


def columns(path):
    """The image's pixel columns, each as the bytes of its pixels from top to bottom."""
    data = open(path, "rb").read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if header is None:
        sys.exit(f"{path} is no binary PPM with 8 bits a channel")
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return [b"".join(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] for y in range(height))
            for x in range(width)]


box = columns(sys.argv[1])
reference = columns(sys.argv[2])
middle = box[len(box) // 4:len(box) * 3 // 4]
for offset in range(len(reference) - len(middle) + 1):
    if reference[offset:offset + len(middle)] == middle:
        sys.exit(0)
print("the caption on the box's title bar is not the one drawn on a wide window", file=sys.stderr)
sys.exit(1)
