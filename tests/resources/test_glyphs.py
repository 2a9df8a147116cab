# The committed toolbar glyph bitmaps: their exact file layout, the palette, the transparent
# background, the disabled halves, and that the generator makes them again from their sources.
# Usage: test_glyphs.py GLYPH_FOLDER

import os
import struct
import subprocess
import sys
import tempfile
import unittest

GLYPHS = ["BtnExit", "BtnCopy", "BtnHints", "BtnSorted", "BtnFont", "BtnHelp"]
STANDARD_16_COLOURS = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
OLIVE, DARK_GREY, WHITE = 3, 8, 15
FOLDER = None


def read(name):
    with open(os.path.join(FOLDER, name + ".bmp"), "rb") as f:
        return f.read()


def pixels(data):
    """The 32 x 16 palette indices of a 4-bit bitmap, top row first."""
    rows = []
    for stored_row in range(16):
        line = data[118 + 16 * stored_row:118 + 16 * (stored_row + 1)]
        rows.append([nibble for byte in line for nibble in (byte >> 4, byte & 15)])
    return rows[::-1]  # stored bottom-up


class CommittedGlyphs(unittest.TestCase):
    def test_file_layout(self):
        for name in GLYPHS:
            with self.subTest(name):
                data = read(name)
                self.assertEqual(len(data), 374)
                magic, size, reserved1, reserved2, offset = struct.unpack_from("<2sIHHI", data)
                self.assertEqual((magic, size, reserved1, reserved2, offset),
                                 (b"BM", 374, 0, 0, 118))
                (header_size, width, height, planes, bits, compression, _, _, _, colours_used,
                 _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
                self.assertEqual((header_size, width, height, planes, bits, compression),
                                 (40, 32, 16, 1, 4, 0))
                self.assertEqual(colours_used, 16)

    def test_palette_is_the_standard_16_colours(self):
        for name in GLYPHS:
            with self.subTest(name):
                data = read(name)
                palette = [(r, g, b) for b, g, r, _ in struct.iter_unpack("<BBBB", data[54:118])]
                self.assertEqual(palette, STANDARD_16_COLOURS)
                self.assertTrue(all(data[57 + 4 * i] == 0 for i in range(16)))

    def test_bottom_left_pixel_is_olive(self):
        for name in GLYPHS:
            with self.subTest(name):
                self.assertEqual(pixels(read(name))[15][0], OLIVE)

    def test_up_glyph_is_drawn(self):
        for name in GLYPHS:
            with self.subTest(name):
                up = [row[:16] for row in pixels(read(name))]
                drawn = sum(index != OLIVE for row in up for index in row)
                self.assertGreater(drawn, 16)

    # The disabled glyph: where the up glyph shows anything, dark grey; else, where it shows
    # anything one pixel up and to the left, white; else olive.
    def test_disabled_glyph_is_the_etched_up_glyph(self):
        for name in GLYPHS:
            with self.subTest(name):
                rows = pixels(read(name))
                shape = {(x, y) for y in range(16) for x in range(16) if rows[y][x] != OLIVE}
                for y in range(16):
                    for x in range(16):
                        if (x, y) in shape:
                            expected = DARK_GREY
                        elif (x - 1, y - 1) in shape:
                            expected = WHITE
                        else:
                            expected = OLIVE
                        self.assertEqual(rows[y][16 + x], expected, "pixel (%d, %d)" % (x, y))


class Generator(unittest.TestCase):
    def script(self):
        return os.path.join(FOLDER, "make_glyphs.py")

    def test_regenerates_identical_files(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, "-B", self.script(), "--out", out], check=True)
            self.assertEqual(sorted(os.listdir(out)), sorted(name + ".bmp" for name in GLYPHS))
            for name in GLYPHS:
                with self.subTest(name), open(os.path.join(out, name + ".bmp"), "rb") as f:
                    self.assertEqual(f.read(), read(name))

    def test_rejects_a_malformed_source(self):
        sys.path.insert(0, FOLDER)
        import make_glyphs
        good = ["." * 16] * 16
        cases = {
            "a short row": good[:3] + ["." * 15] + good[4:],
            "fifteen rows": good[:15],
            "an unknown colour": ["X" + "." * 15] + good[1:],
            "olive, which would vanish": ["y" + "." * 15] + good[1:],
            "a bottom-left pixel that is not background": good[:15] + ["K" + "." * 15],
        }
        with tempfile.TemporaryDirectory() as folder:
            for case, rows in cases.items():
                with self.subTest(case):
                    path = os.path.join(folder, "Bad.txt")
                    with open(path, "w") as f:
                        f.write("# a comment line is not a row\n" + "\n".join(rows) + "\n")
                    with self.assertRaises(SystemExit) as raised:
                        make_glyphs.read_source(path)
                    self.assertIn("Bad.txt", str(raised.exception.code))


if __name__ == "__main__":
    FOLDER = os.path.abspath(sys.argv[1])
    sys.dont_write_bytecode = True
    unittest.main(argv=sys.argv[:1], verbosity=2)
