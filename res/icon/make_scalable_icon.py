# Draws Tarvik's main icon as a scalable picture, Tarvik.svg: the same cogwheel as the 32-pixel
# bitmap, on the bitmap's grid of 32 units, with its four colours. It renders it as Tarvik-48.png and Tarvik-256.png for desktops
# that do not read SVG. Run from the repository root: python3 res/icon/make_scalable_icon.py
# (standard library, and rsvg-convert from librsvg2-bin for the renders).
#
# The drawing uses only paths and circles in flat colours, no clipping, masks, filters or
# gradients, so that every SVG reader of the icon themes draws it alike.

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pixelart import PALETTE, index_of  # noqa: E402

SIZE = 32
CENTRE = SIZE / 2
TEETH = 8
STEP = 360 / TEETH
# A tooth is a straight-sided bar from the centre out to its flat tip; the sides of neighbouring
# teeth meet in a notch, as in the bitmap. Measured on the bitmap's outer edge.
TIP_RADIUS = 15.0
HALF_WIDTH = 4.0
OUTLINE = 1.0
BEVEL = 1.0
# The hub: a raised rim, light grey inside it, a dark grey ring round a black hole.
RIM_RADIUS = 6.0
RING_RADIUS = 4.0
HOLE_RADIUS = 3.0
# Faces turned to the upper left catch the light, those turned to the lower right are in shade;
# faces square to it (normals at 45 and 225 degrees clockwise from up) stay light grey.
LIGHT = (-math.sqrt(0.5), -math.sqrt(0.5))
SQUARE_TO_LIGHT = 45

RENDERS = (48, 256)


def colour(char):
    r, g, b = PALETTE[index_of(char)][1]
    return "#%02x%02x%02x" % (r, g, b)


def vector(degrees):
    """The unit vector clockwise from straight up by degrees."""
    angle = math.radians(degrees)
    return (math.sin(angle), -math.cos(angle))


def plus(p, q, scale=1.0):
    return (p[0] + scale * q[0], p[1] + scale * q[1])


def point(distance, degrees):
    """The point at distance from the centre, clockwise from straight up by degrees."""
    return plus((CENTRE, CENTRE), vector(degrees), distance)


def fmt(p):
    return "%.3f %.3f" % p


# Neighbouring teeth's sides meet here, so that the notch between them is a V of STEP degrees.
NOTCH_RADIUS = HALF_WIDTH / math.sin(math.radians(STEP / 2))


def notch(tooth):
    """The bottom of the notch after tooth (clockwise)."""
    return point(NOTCH_RADIUS, tooth * STEP + STEP / 2)


def tip_corners(tooth, inset):
    """The left and right corners of tooth's tip, the edge moved inwards by inset."""
    axis = tooth * STEP
    tip, half = TIP_RADIUS - inset, HALF_WIDTH - inset
    side = math.degrees(math.atan2(half, tip))
    return point(math.hypot(tip, half), axis - side), point(math.hypot(tip, half), axis + side)


def side_normal(tooth):
    """The outward normal of tooth's right side; its left side's is the opposite."""
    return vector(tooth * STEP + 90)


def notch_point(tooth, inset, normal_degrees):
    """The point inset away from the notch after tooth, opposite the face normal given as an
    angle clockwise from straight up. Moved inwards, the notch's V becomes an arc round it."""
    return plus(notch(tooth), vector(normal_degrees), -inset)


def notch_normals(tooth):
    """The face normals at the notch after tooth, from its right side's to the next tooth's
    left side's, in degrees clockwise from straight up: they turn anticlockwise through
    180 - STEP degrees."""
    start = tooth * STEP + 90
    return start, start - (180 - STEP)


def inset_path(inset):
    """The cogwheel's edge moved inwards by inset, as a closed path."""
    parts = []
    for tooth in range(TEETH):
        left, right = tip_corners(tooth, inset)
        first, last = notch_normals(tooth)
        parts.append("%s%s L%s L%s" % ("M" if tooth == 0 else "L", fmt(left), fmt(right),
                                        fmt(notch_point(tooth, inset, first))))
        if inset > 0:
            parts.append("A%g %g 0 0 0 %s" % (inset, inset, fmt(notch_point(tooth, inset, last))))
    return " ".join(parts) + " Z"


def facing(normal):
    return normal[0] * LIGHT[0] + normal[1] * LIGHT[1]


def quad(a, b, c, d):
    return "M%s L%s L%s L%s Z" % (fmt(a), fmt(b), fmt(c), fmt(d))


def notch_faces(tooth, outer, inner):
    """The bevel round the notch after tooth, split where it turns from the light: a list of
    (normal, path) pieces."""
    first, last = notch_normals(tooth)
    split = (first - SQUARE_TO_LIGHT) % 180
    cuts = [first] + ([first - split] if 0 < split < first - last else []) + [last]
    pieces = []
    for a, b in zip(cuts, cuts[1:]):
        path = "M%s A%g %g 0 0 0 %s L%s A%g %g 0 0 1 %s Z" % (
            fmt(notch_point(tooth, outer, a)), outer, outer, fmt(notch_point(tooth, outer, b)),
            fmt(notch_point(tooth, inner, b)), inner, inner, fmt(notch_point(tooth, inner, a)))
        pieces.append((vector((a + b) / 2), path))
    return pieces


def bevel_faces(outer, inner):
    """The band between the edge moved in by outer and by inner: (normal, path) per face."""
    faces = []
    for tooth in range(TEETH):
        left_out, right_out = tip_corners(tooth, outer)
        left_in, right_in = tip_corners(tooth, inner)
        _, before = notch_normals(tooth - 1)
        after, _ = notch_normals(tooth)
        normal = side_normal(tooth)
        faces.append(((-normal[0], -normal[1]), quad(
            notch_point(tooth - 1, outer, before), left_out, left_in,
            notch_point(tooth - 1, inner, before))))
        faces.append((vector(tooth * STEP), quad(left_out, right_out, right_in, left_in)))
        faces.append((normal, quad(right_out, notch_point(tooth, outer, after),
                                   notch_point(tooth, inner, after), right_in)))
        faces.extend(notch_faces(tooth, outer, inner))
    return faces


def bevel_paths():
    """The faces' bevels, the band inside the black outline: (lit faces, shaded faces). Faces
    square to the light stay light grey."""
    faces = bevel_faces(OUTLINE, OUTLINE + BEVEL)
    lit = [path for normal, path in faces if facing(normal) > 1e-6]
    shaded = [path for normal, path in faces if facing(normal) < -1e-6]
    return " ".join(lit), " ".join(shaded)


def rim_paths():
    """The rim as two half circles split across the light: (lit half, shaded half)."""
    start = point(RIM_RADIUS, 225)
    end = point(RIM_RADIUS, 45)
    arc = "M%.3f %.3f A%g %g 0 0 1 %.3f %.3f"
    return (arc % (start + (RIM_RADIUS, RIM_RADIUS) + end),
            arc % (end + (RIM_RADIUS, RIM_RADIUS) + start))


def svg_text():
    lit, shaded = bevel_paths()
    rim_lit, rim_shaded = rim_paths()
    circle = '<circle cx="%g" cy="%g" r="%g" fill="%s"/>'
    stroke = '<path d="%s" fill="none" stroke="%s" stroke-width="%g"/>'
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (SIZE, SIZE, SIZE, SIZE),
        '<title>Tarvik</title>',
        '<path d="%s" fill="%s"/>' % (inset_path(0), colour("K")),
        '<path d="%s" fill="%s"/>' % (inset_path(OUTLINE), colour("L")),
        '<path d="%s" fill="%s"/>' % (lit, colour("W")),
        '<path d="%s" fill="%s"/>' % (shaded, colour("D")),
        stroke % (rim_lit, colour("W"), OUTLINE),
        stroke % (rim_shaded, colour("D"), OUTLINE),
        circle % (CENTRE, CENTRE, RING_RADIUS, colour("D")),
        circle % (CENTRE, CENTRE, HOLE_RADIUS, colour("K")),
        '</svg>',
    ]
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    svg = os.path.join(here, "Tarvik.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(svg_text())
    print("wrote %s" % svg)
    for size in RENDERS:
        png = os.path.join(here, "Tarvik-%d.png" % size)
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", png, svg], check=True)
        print("wrote %s" % png)


if __name__ == "__main__":
    main()
