#!/usr/bin/env python3
"""Our DXF in ezdxf: the result and sheet drawings load, audit without errors and hold the
entities of the drawing (taperlay_cad_export writes the files and a listing of each); the header
names the unit; every pattern's outline on layer 1 is closed as a CAM program joins it (each end
point met by exactly one other within 0.001), one per pattern; layer 4 holds the sheet outlines
alone.

Usage: check_our_dxf.py <export folder>
Exits 77 (skipped) when ezdxf is not installed.
"""
import math
import os
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf (Debian package python3-ezdxf) is not installed: skipped")
    sys.exit(77)

# Four decimals are written.
TOL = 5.0001e-5


# Ends of outlines closer than this are joined.
JOIN = 0.001
# The sheet the exporter lays out: as entered left of x = 0, turned right of it.
SHEET_OUTLINES = [(-1000, 0, 0, 2000), (0, 0, 2000, 1000)]


def listing(path):
    rows, info = [], {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] in ("UNITS", "PATTERNS"):
                info[fields[0]] = fields[1]
            elif fields:
                rows.append((fields[0], fields[1], int(fields[2]), [float(x) for x in fields[3:]]))
    return rows, info


def ends(entity):
    if entity.dxftype() == "LINE":
        return [entity.dxf.start, entity.dxf.end]
    return [entity.start_point, entity.end_point]


def closed_outlines(entities):
    """The outlines that lines and arcs form, and how many of their ends do not meet exactly one
    other end."""
    points = []
    for k, e in enumerate(entities):
        points.extend((p[0], p[1], k) for p in ends(e))
    points.sort()
    chain = list(range(len(entities)))

    def root(k):
        while chain[k] != k:
            chain[k] = chain[chain[k]]
            k = chain[k]
        return k

    open_ends = 0
    for i, (x, y, k) in enumerate(points):
        met = 0
        for j in range(i - 1, -1, -1):
            if x - points[j][0] > JOIN:
                break
            met += math.hypot(x - points[j][0], y - points[j][1]) <= JOIN
        for j in range(i + 1, len(points)):
            if points[j][0] - x > JOIN:
                break
            if math.hypot(x - points[j][0], y - points[j][1]) <= JOIN:
                met += 1
                chain[root(k)] = root(points[j][2])
        open_ends += met != 1
    return len({root(k) for k in range(len(entities))}), open_ends


def check_layers(path, doc, info, sheet):
    """The header's unit, closed cut outlines, the sheet outlines alone on their layer."""
    problems = []
    want_units = 4 if info.get("UNITS") == "MM" else 1
    if doc.header.get("$INSUNITS") != want_units:
        problems.append(f"$INSUNITS {doc.header.get('$INSUNITS')}, expected {want_units}")
    msp = doc.modelspace()
    cut = [e for e in msp if e.dxf.layer == "1"]
    outlines, open_ends = closed_outlines(cut)
    patterns = int(info["PATTERNS"])
    if open_ends or outlines != patterns:
        problems.append(f"layer 1: {outlines} outlines for {patterns} patterns, "
                        f"{open_ends} ends that do not meet exactly one other")
    seams = [e for e in msp if e.dxf.layer == "3"]
    if len(seams) != 2 * patterns or any(e.dxftype() != "LINE" for e in seams):
        problems.append(f"layer 3: {len(seams)} entities, expected the two seam lines of each pattern")
    sheets = [e for e in msp if e.dxf.layer == "4"]
    if sheet:
        # Each line an edge of one of the two sheets (which touch at the origin), four each.
        edges = {b: 0 for b in SHEET_OUTLINES}
        for e in sheets:
            xs = sorted((e.dxf.start[0], e.dxf.end[0]))
            ys = sorted((e.dxf.start[1], e.dxf.end[1]))
            edge = [b for b in SHEET_OUTLINES if e.dxftype() == "LINE" and (
                (xs[0] == xs[1] and xs[0] in (b[0], b[2]) and ys == [b[1], b[3]]) or
                (ys[0] == ys[1] and ys[0] in (b[1], b[3]) and xs == [b[0], b[2]]))]
            if not edge:
                problems.append(f"layer 4: {e.dxftype()} {ends(e)} is no sheet edge")
            for b in edge[:1]:
                edges[b] += 1
        if any(n != 4 for n in edges.values()):
            problems.append(f"layer 4: sheet edges {edges}, expected four of each sheet")
    elif sheets:
        problems.append(f"layer 4: {len(sheets)} entities on the result drawing")
    for p in problems:
        print(f"{path}: {p}")
    print(f"{path}: $INSUNITS {doc.header.get('$INSUNITS')}, {outlines} closed outlines on "
          f"layer 1, {len(seams)} seam lines on layer 3, {len(sheets)} sheet edges on layer 4")
    return not problems


def values(entity):
    d = entity.dxf
    kind = entity.dxftype()
    if kind == "POINT":
        return list(d.location)
    if kind == "LINE":
        return list(d.start) + list(d.end)
    if kind == "ARC":
        return list(d.center) + [d.radius, d.start_angle, d.end_angle]
    if kind == "CIRCLE":
        return list(d.center) + [d.radius]
    return []


def check(folder, name):
    path = os.path.join(folder, name + ".dxf")
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = [f"audit error: {e.message}" for e in auditor.errors]
    want, info = listing(os.path.join(folder, name + ".txt"))
    got = list(doc.modelspace())
    if len(got) != len(want):
        problems.append(f"{len(got)} entities, the drawing has {len(want)}")
    for i, (e, (kind, layer, colour, coords)) in enumerate(zip(got, want)):
        have = (e.dxftype(), e.dxf.layer, e.dxf.color)
        if have != (kind, layer, colour):
            problems.append(f"entity {i}: {have}, expected {(kind, layer, colour)}")
        v = values(e)
        if len(v) != len(coords) or not all(math.isclose(a, b, abs_tol=TOL) for a, b in zip(v, coords)):
            problems.append(f"entity {i} {kind}: {v}, expected {coords}")
    for p in problems:
        print(f"{path}: {p}")
    kinds = {}
    for e in got:
        kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
    print(f"{path}: DXF {doc.dxfversion}, {len(got)} entities {kinds}, "
          f"{len(auditor.errors)} audit errors, {len(auditor.fixes)} fixes")
    return check_layers(path, doc, info, name == "sheet") and not problems


def main():
    folder = sys.argv[1]
    ok = all([check(folder, "result"), check(folder, "sheet")])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
