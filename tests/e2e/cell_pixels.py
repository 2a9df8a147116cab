"""Compares two pictures of one grid cell of the same size, as PNG files (read through
ImageMagick's convert), and prints what it finds; the exit status says whether it held.

  framed-ink FOCUSED UNFOCUSED
      The focus frame must change no pixel of the text's ink: the pixels that differ between the
      focused and the unfocused picture must all be of the unfocused picture's background (its
      most common colour). Fails too when the pictures do not differ at all (no frame).
  same-start SHORT LONG
      LONG must show what SHORT shows, from the cell's left edge to the right end of SHORT's ink.
"""
import collections
import subprocess
import sys


def pixels(path):
    """(width, height, rows of (r, g, b)) of the picture."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6":
        sys.exit(f"{path}: not a picture convert can read")
    width, height = int(fields[1]), int(fields[2])
    raster = fields[4]
    rows = [[tuple(raster[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def background(rows):
    return collections.Counter(p for row in rows for p in row).most_common(1)[0][0]


def framed_ink(focused, unfocused):
    fw, fh, framed = pixels(focused)
    uw, uh, plain = pixels(unfocused)
    if (fw, fh) != (uw, uh):
        sys.exit(f"the pictures differ in size: {fw}x{fh} and {uw}x{uh}")
    paper = background(plain)
    changed = [(x, y) for y in range(uh) for x in range(uw) if framed[y][x] != plain[y][x]]
    if not changed:
        sys.exit("no focus frame: the focused cell shows as the unfocused one")
    hidden = [(x, y) for x, y in changed if plain[y][x] != paper]
    if hidden:
        rows = sorted({y for _, y in hidden})
        sys.exit(f"{len(hidden)} pixels of ink under the focus frame, first at {hidden[0]}, "
                 f"on rows {rows} of a cell {uh} px high")
    print(f"the frame changes {len(changed)} pixels, none of them ink")


def same_start(short, long):
    sw, sh, start = pixels(short)
    lw, lh, whole = pixels(long)
    paper = background(start)
    inked = [x for row in start for x, p in enumerate(row) if p != paper]
    if not inked:
        sys.exit("the short value shows nothing")
    end = max(inked) + 1
    if lw < end or lh != sh:
        sys.exit(f"the long value's cell is {lw}x{lh}, the short one's {sw}x{sh}")
    differing = [(x, y) for y in range(sh) for x in range(end) if start[y][x] != whole[y][x]]
    if differing:
        sys.exit(f"{len(differing)} of the first {end} columns' pixels differ, first at "
                 f"{differing[0]}")
    print(f"the first {end} columns show the same")


if __name__ == "__main__":
    commands = {"framed-ink": framed_ink, "same-start": same_start}
    if len(sys.argv) != 4 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2], sys.argv[3])
