#!/usr/bin/env python3
"""DXF files that ezdxf writes (R12 and R2000) read into the expected elements.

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
        # Each segment takes the colour and layer of the VERTEX that ends it, the closing
        # one those of the SEQEND.
        v = list(e.vertices)
        ends = [(v[i - 1].dxf.location, v[i].dxf.location, v[i]) for i in range(1, len(v))]
        if closed:
            ends.append((v[-1].dxf.location, v[0].dxf.location, e.seqend))
        for a, b, owner in ends:
            line(owner, a, b)

    if version != "R12":
        # Lightweight polylines are not read.
        msp.add_lwpolyline([(30, 30), (40, 30), (40, 40)], close=True)
    doc.saveas(path)
    return want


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


def compare(name, got, want):
    problems = []
    if len(got) != len(want):
        problems.append(f"{len(got)} elements read, {len(want)} expected")
    for i, (g, w) in enumerate(zip(got, want)):
        same = g[:5] == w[:5] and all(math.isclose(a, b, abs_tol=1e-9) for a, b in zip(g[5], w[5]))
        if not same:
            problems.append(f"element {i}: read {g}, expected {w}")
    for p in problems:
        print(f"{name}: {p}")
    return not problems


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    ok = True
    for version in ("R12", "R2000"):
        path = os.path.join(folder, f"ezdxf-{version}.dxf")
        want = build(version, path)
        ok = compare(path, read(dump, path), want) and ok
        print(f"{path}: {len(want)} elements as expected" if ok else f"{path}: differs")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
