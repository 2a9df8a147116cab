"""Compares two pictures of one speed button, raised and pressed in, as binary PPM files of
equal size (convert ... ppm:FILE). Prints two lines:
  standing_out N M   of the M pixels that a 16 x 16 glyph centred in the button, or one pixel
                     down and to the right of that, never covers (the two outer rows and
                     columns above and on the left, the outer ones below and on the right), N
                     differ by a WCAG contrast ratio of 1.8 or more
  face_luminance L   the relative luminance of the raised button's face where the glyph's
                     transparent bottom-left corner shows it

Usage: bevel_contrast.py UP.ppm DOWN.ppm"""
import sys


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, 3 * width * height, 3)]


def luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def main():
    width, height, up = read_ppm(sys.argv[1])
    size, _, down = read_ppm(sys.argv[2])
    if (width, height) != (size, len(down) // max(size, 1)) or len(up) != len(down):
        sys.exit("the two pictures differ in size")
    left, top = (width - 16) // 2, (height - 16) // 2
    edge = [(x, y) for y in range(height) for x in range(width)
            if not (left <= x <= left + 16 and top <= y <= top + 16)]
    standing_out = sum(contrast(up[y * width + x], down[y * width + x]) >= 1.8 for x, y in edge)
    print("standing_out", standing_out, len(edge))
    print("face_luminance", f"{luminance(up[(top + 15) * width + left]):.3f}")


main()
