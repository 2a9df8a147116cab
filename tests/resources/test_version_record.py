# The resource script as a Windows build compiles it: the version record and the main icon,
# read back from the compiled .res file.
# Usage: test_version_record.py WINDRES PREPROCESSOR SCRIPT.rc

import os
import struct
import subprocess
import sys
import tempfile
import unittest

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
STANDARD_16_COLOURS = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
WINDRES = PREPROCESSOR = SCRIPT = None
RESOURCES = None


def align4(pos):
    return (pos + 3) & ~3


def utf16z(data, pos):
    """The NUL-terminated UTF-16 text at pos, and the position after its NUL."""
    end = pos
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def name_or_id(data, pos):
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    return utf16z(data, pos)


def read_res(data):
    """The resources of a .res file as (type, name, body), in file order."""
    resources = []
    pos = 0
    while pos < len(data):
        size, header_size = struct.unpack_from("<II", data, pos)
        kind, after = name_or_id(data, pos + 8)
        name, _ = name_or_id(data, after)
        if size or kind or name:  # the first, empty entry only marks a 32-bit .res file
            resources.append((kind, name, data[pos + header_size:pos + header_size + size]))
        pos = align4(pos + header_size + size)
    return resources


class Block:
    """One node of a version record: key, value (text for type 1, else bytes) and children."""

    def __init__(self, data, pos):
        length, value_length, self.type = struct.unpack_from("<HHH", data, pos)
        self.key, value_pos = utf16z(data, pos + 6)
        value_pos = align4(value_pos)
        value_size = value_length * 2 if self.type == 1 else value_length
        self.value = data[value_pos:value_pos + value_size]
        if self.type == 1:
            self.value = self.value.decode("utf-16-le")
        self.children = []
        child = align4(value_pos + value_size)
        while child < pos + length:
            self.children.append(Block(data, child))
            child = align4(child + struct.unpack_from("<H", data, child)[0])

    def child(self, key):
        found = [c for c in self.children if c.key == key]
        assert len(found) == 1, "%d blocks %r under %r" % (len(found), key, self.key)
        return found[0]


def of_type(kind):
    return [(name, body) for k, name, body in RESOURCES if k == kind]


def text(value):
    """A string value without its terminating NULs; no NUL may come before them."""
    stripped = value.rstrip("\0")
    assert "\0" not in stripped and len(value) > len(stripped), repr(value)
    return stripped


class VersionRecord(unittest.TestCase):
    def record(self):
        records = of_type(RT_VERSION)
        self.assertEqual([name for name, _ in records], [1])
        root = Block(records[0][1], 0)
        self.assertEqual(root.key, "VS_VERSION_INFO")
        return root

    def test_fixed_fields(self):
        fields = struct.unpack("<13I", self.record().value)
        self.assertEqual(fields[:2], (0xFEEF04BD, 0x00010000))  # signature, structure version
        named = dict(zip(["file version", "product version", "flags mask", "flags", "os", "type",
                          "subtype", "date"],
                         [fields[2:4], fields[4:6], *fields[6:11], fields[11:13]]))
        self.assertEqual(named, {
            "file version": (0x00010001, 0x00000000),     # 1.1.0.0
            "product version": (0x00010001, 0x00000000),  # 1.1.0.0
            "flags mask": 0x3F, "flags": 0, "os": 4, "type": 1, "subtype": 0, "date": (0, 0),
        })

    def test_string_table(self):
        string_info = self.record().child("StringFileInfo")
        self.assertEqual([table.key for table in string_info.children], ["040904E4"])
        entries = string_info.children[0].children
        self.assertTrue(all(entry.type == 1 for entry in entries))
        values = [(entry.key, text(entry.value)) for entry in entries]
        self.assertEqual([key for key, _ in values], [
            "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
            "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion"])
        values = dict(values)
        self.assertNotEqual(values.pop("CompanyName"), "")
        self.assertNotEqual(values.pop("LegalCopyright"), "")
        self.assertEqual(values, {
            "FileDescription": "Display DOS Environment variables",
            "FileVersion": "1.1.0.0",
            "InternalName": "Tarvik",
            "LegalTrademarks": "",
            "OriginalFilename": "Tarvik.exe",
            "ProductName": "Tarvik",
            "ProductVersion": "1.1",
        })

    def test_translation(self):
        translation = self.record().child("VarFileInfo").child("Translation")
        self.assertEqual(translation.type, 0)
        self.assertEqual(struct.unpack("<HH", translation.value), (0x0409, 0x04E4))


class MainIcon(unittest.TestCase):
    def test_group_holds_one_32_by_32_16_colour_image(self):
        groups = of_type(RT_GROUP_ICON)
        self.assertEqual([name for name, _ in groups], ["MAINICON"])
        group = groups[0][1]
        self.assertEqual(struct.unpack_from("<HHH", group), (0, 1, 1))
        width, height, colours, _, planes, bits, size, image_id = \
            struct.unpack_from("<BBBBHHIH", group, 6)
        self.assertEqual((width, height, colours, planes, bits), (32, 32, 16, 1, 4))
        images = dict(of_type(RT_ICON))
        self.assertEqual(list(images), [image_id])
        self.assertEqual(len(images[image_id]), size)

    def test_image_is_4_bit_with_the_standard_palette_and_a_mask(self):
        image = dict(of_type(RT_ICON)).popitem()[1]
        header = struct.unpack_from("<IiiHHI", image)
        self.assertEqual(header, (40, 32, 64, 1, 4, 0))  # the height counts colours and mask
        palette = [(r, g, b) for b, g, r, _ in struct.iter_unpack("<BBBB", image[40:104])]
        self.assertEqual(palette, STANDARD_16_COLOURS)
        mask = image[104 + 32 * 16:]
        self.assertEqual(len(mask), 32 * 4)

        def transparent(x, y):  # y from the top; the mask is stored bottom-up, 1 = transparent
            return bool(mask[(31 - y) * 4 + x // 8] & (0x80 >> x % 8))

        self.assertTrue(all(transparent(x, y) for x, y in [(0, 0), (31, 0), (0, 31), (31, 31)]))
        self.assertFalse(transparent(16, 16))


def compile_script(out):
    """windres's output for SCRIPT; its own default preprocessor is MinGW's compiler."""
    result = os.path.join(out, "Tarvik.res")
    command = [WINDRES, "--preprocessor=" + PREPROCESSOR]
    command += ["--preprocessor-arg=" + arg for arg in ("-E", "-xc", "-DRC_INVOKED")]
    command += ["-O", "res", SCRIPT, result]
    try:
        subprocess.run(command, check=True)
    except FileNotFoundError:
        sys.exit("%s not found: scripts/setup.sh installs binutils-mingw-w64-x86-64" % WINDRES)
    with open(result, "rb") as f:
        return f.read()


if __name__ == "__main__":
    WINDRES, PREPROCESSOR, SCRIPT = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        RESOURCES = read_res(compile_script(folder))
    unittest.main(argv=sys.argv[:1], verbosity=2)
