#!/usr/bin/env python3
"""DXF files that ezdxf writes (R12, R2000 and R2010) read into the expected elements: lines, arcs,
circles, points, old polylines, and from R2000 on light polylines with bulges, block inserts
(nested, scaled, turned, mirrored, non-uniformly scaled) and paper space, which is not read.

Usage: ezdxf_files_read.py <taperlay_cad_dump> <work folder>
Exits 77 (skipped) when ezdxf is not installed.
"""
import math
import os
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf (Debian package python3-ezdxf) is not installed: skipped")
    sys.exit(77)

POINT, LINE, ARC = 1, 2, 3
LIME = 0xFF00FF00
# Colours our reader gives DXF colour codes 1 to 16 (code 0 is silver on the black background).
COLOURS = [0xFFC0C0C0, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF008080, 0xFF0000FF, 0xFFFF00FF,
           0xFFFFFFFF, 0xFF808080, 0xFF800000, 0xFF808000, 0xFF00FFFF, 0xFF008000, 0xFF000080,
           0xFF800080, 0xFFC0C0C0, 0xFFFFFFFF]


def colour(entity):
    c = entity.dxf.get("color", 256)
    return COLOURS[c] if 0 <= c <= 16 else LIME


def layer(entity):
    name = entity.dxf.get("layer", "0")
    try:
        n = int(name)
    except ValueError:
        n = 0
    n = 1 if n == 0 else n
    return n if 1 <= n <= 254 else 252


def normalise(a):
    while a >= 360:
        a -= 360
    while a < 0:
        a += 360
    return a


def mirror(a):
    if 0 <= a <= 180:
        return 180 - a
    if 180 < a <= 360:
        return 540 - a
    return normalise(180 - a)


def build(version, path):
    """Writes a drawing with ezdxf and returns the elements it must read as."""
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    want = []

    def line(e, a, b):
        want.append((LINE, colour(e), layer(e), 1, 1, [a[0], a[1], a[2], b[0], b[1], b[2]]))

    e = msp.add_line((1.25, 2.5, 0), (10.125, -3.75, 0.5), dxfattribs={"layer": "3", "color": 1})
    line(e, e.dxf.start, e.dxf.end)
    e = msp.add_line((0, 0), (7, 7), dxfattribs={"layer": "Cut"})
    line(e, e.dxf.start, e.dxf.end)
    e = msp.add_arc((5, 6), 2.5, 30, 120.5, dxfattribs={"layer": "4", "color": 5})
    want.append((ARC, colour(e), 4, 1, 1, [5, 6, 0, 2.5, 30, 120.5]))
    e = msp.add_circle((-3, 4.5), 1.75, dxfattribs={"color": 3})
    want.append((ARC, colour(e), 1, 1, 1, [-3, 4.5, 0, 1.75, 0, 360]))
    e = msp.add_point((8, 9, 1.5), dxfattribs={"layer": "12", "color": 7})
    want.append((POINT, colour(e), 12, 0, 1, [8, 9, 1.5, 0, 0, 0]))
    # An arc seen from below is mirrored into the top view.
    e = msp.add_arc((5, 1, 2), 3, 10, 100, dxfattribs={"extrusion": (0, 0, -1), "color": 2})
    want.append((ARC, colour(e), 1, 1, 1, [-5, 1, -2, 3, mirror(100), mirror(10)]))

    for vertices, closed, three_d, name in [
        ([(1, 1), (2, 1), (2, 2), (1.5, 3)], True, False, "5"),
        ([(10, 10), (11, 10), (12, 11)], False, False, "6"),
        ([(0, 0, 1), (4, 0, 1), (4, 4, 2)], True, True, "7"),
        ([(20, 20, 0), (21, 22, 3)], False, True, "8"),
    ]:
        attribs = {"layer": name, "color": 4}
        if three_d:
            e = msp.add_polyline3d(vertices, close=closed, dxfattribs=attribs)
        else:
            e = msp.add_polyline2d(vertices, close=closed, dxfattribs=attribs)
        # Each segment takes the colour and layer of the polyline.
        v = [vertex.dxf.location for vertex in e.vertices]
        segments = [(v[i - 1], v[i]) for i in range(1, len(v))]
        if closed:
            segments.append((v[-1], v[0]))
        for a, b in segments:
            line(e, a, b)

    if version != "R12":
        # A light polyline: a straight segment, a half circle, a clockwise quarter, closed; at
        # an elevation.
        e = msp.add_lwpolyline([(30, 30, 0), (40, 30, 1), (40, 40, -0.41421356237), (30, 40, 0)],
                               format="xyb", close=True, dxfattribs={"layer": "9", "color": 6,
                                                                     "elevation": 2.5})
        want.extend(expected(e, Inherited(9, COLOURS[6])))
        blocks(doc, msp, want)
        # Paper space is not read.
        doc.layouts.get("Layout1").add_line((0, 0), (100, 100), dxfattribs={"layer": "3"})
    doc.saveas(path)
    return want


class Inherited:
    """The layer and colour an insert hands to its block's entities on layer 0 and BYBLOCK."""

    def __init__(self, layer_number, colour_value):
        self.layer = layer_number
        self.colour = colour_value


def own(e, parent):
    name = e.dxf.get("layer", "0")
    layer_number = parent.layer if parent and name == "0" else layer(e)
    c = e.dxf.get("color", 256)
    colour_value = parent.colour if parent and c == 0 else colour(e)
    return Inherited(layer_number, colour_value)


def expected(e, attrs):
    """The elements our reader makes of an entity placed in the world (virtual or not)."""
    kind = e.dxftype()
    if kind == "LINE":
        return [(LINE, attrs.colour, attrs.layer, 1, 1, list(e.dxf.start) + list(e.dxf.end))]
    if kind == "POINT":
        return [(POINT, attrs.colour, attrs.layer, 0, 1, list(e.dxf.location) + [0, 0, 0])]
    if kind in ("ARC", "CIRCLE"):
        ocs = e.ocs()
        centre = ocs.to_wcs(e.dxf.center)
        start, end = (e.dxf.start_angle, e.dxf.end_angle) if kind == "ARC" else (0, 0)
        n = e.dxf.extrusion
        if math.isclose(n[2], -1, abs_tol=1e-9):
            # Seen from below: the angles run the other way in the world.
            start, end = 180 - end, 180 - start
        start, end = normalise(start), normalise(end)
        if math.isclose(start, end, abs_tol=1e-4):
            start, end = 0, 360
        return [(ARC, attrs.colour, attrs.layer, 1, 1, [centre[0], centre[1], centre[2],
                                                        e.dxf.radius, start, end])]
    if kind == "LWPOLYLINE":
        out = []
        for part in e.virtual_entities():
            out.extend(expected(part, attrs))
        return out
    if kind == "ELLIPSE":
        # Lines along it: checked by their ends lying on the ellipse.
        return [("ELLIPSE", attrs.colour, attrs.layer, e)]
    return []


def inserted(insert, parent, want):
    attrs = own(insert, parent)
    for e in insert.virtual_entities():
        if e.dxftype() == "INSERT":
            inserted(e, attrs, want)
        else:
            want.extend(expected(e, own(e, attrs)))


def blocks(doc, msp, want):
    bolt = doc.blocks.new("BOLT", base_point=(1, 1))
    bolt.add_circle((1, 1), 0.5, dxfattribs={"layer": "0", "color": 0})
    bolt.add_line((0, 1), (2, 1), dxfattribs={"layer": "11", "color": 1})
    bolt.add_arc((1, 1), 0.8, 10, 80, dxfattribs={"layer": "0", "color": 5})
    plate = doc.blocks.new("PLATE")
    plate.add_line((0, 0), (20, 0), dxfattribs={"layer": "0"})
    plate.add_blockref("BOLT", (5, 5), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2,
                                                   "color": 0})
    plate.add_blockref("BOLT", (15, 5), dxfattribs={"xscale": -1, "layer": "0"})
    plate.add_point((10, 10), dxfattribs={"color": 0})
    for point, attribs in [
        ((100, 50), {"layer": "12", "color": 2, "rotation": 30, "xscale": 1.5, "yscale": 1.5,
                     "zscale": 1.5}),
        ((200, 50), {"layer": "13", "color": 3, "rotation": 90}),
    ]:
        inserted(msp.add_blockref("PLATE", point, dxfattribs=attribs), None, want)
    # Scaled unevenly the bolt's circle is an ellipse: lines along it.
    inserted(msp.add_blockref("BOLT", (300, 0), dxfattribs={"xscale": 3, "yscale": 1,
                                                            "layer": "14"}), None, want)


def read(dump, path):
    out = subprocess.run([dump, path], capture_output=True, text=True)
    if out.returncode != 0:
        raise AssertionError(f"{path}: the reader failed: {out.stderr}")
    got = []
    for row in out.stdout.split("\n"):
        if row:
            f = row.split()
            got.append((int(f[0]), int(f[1], 16), int(f[2]), int(f[3]), int(f[4]),
                        [float(x) for x in f[5:]]))
    return got


def on_ellipse(ellipse, x, y):
    """Whether (x, y) lies on the ellipse, within a ten-thousandth of its major axis."""
    centre = ellipse.dxf.center
    major = ellipse.dxf.major_axis
    a = math.hypot(major[0], major[1])
    b = a * ellipse.dxf.ratio
    turn = math.atan2(major[1], major[0])
    dx, dy = x - centre[0], y - centre[1]
    u = dx * math.cos(turn) + dy * math.sin(turn)
    v = -dx * math.sin(turn) + dy * math.cos(turn)
    return abs(math.hypot(u / a, v / b) - 1) < 2e-4


def same_angle(a, b):
    return abs(math.remainder(a - b, 360)) < 1e-6


def compare(name, got, want):
    problems = []
    i = 0
    for w in want:
        if w[0] == "ELLIPSE":
            ellipse = w[3]
            n = 0
            while i < len(got) and got[i][0] == LINE and got[i][1:3] == w[1:3] and all(
                    on_ellipse(ellipse, *p) for p in (got[i][5][0:2], got[i][5][3:5])):
                i += 1
                n += 1
            if n < 8:
                problems.append(f"element {i}: {n} lines along the ellipse {ellipse.dxf.center}")
            continue
        if i >= len(got):
            problems.append(f"element {i} missing: expected {w}")
            continue
        g = got[i]
        i += 1
        same = g[:5] == w[:5] and len(g[5]) == len(w[5])
        if same and g[0] == ARC:
            same = all(math.isclose(a, b, abs_tol=1e-6) for a, b in zip(g[5][:4], w[5][:4]))
            same = same and (w[5][4:] == [0, 360] and g[5][4:] == [0, 360] or
                             same_angle(g[5][4], w[5][4]) and same_angle(g[5][5], w[5][5]))
        elif same:
            same = all(math.isclose(a, b, abs_tol=1e-6) for a, b in zip(g[5], w[5]))
        if not same:
            problems.append(f"element {i - 1}: read {g}, expected {w}")
    if i != len(got):
        problems.append(f"{len(got)} elements read, {i} expected")
    for p in problems:
        print(f"{name}: {p}")
    return not problems


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    ok = True
    for version in ("R12", "R2000", "R2010"):
        path = os.path.join(folder, f"ezdxf-{version}.dxf")
        want = build(version, path)
        ok = compare(path, read(dump, path), want) and ok
        print(f"{path}: {len(want)} entities read as expected" if ok else f"{path}: differs")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
