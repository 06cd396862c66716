#!/usr/bin/env python3
"""Our DXF in ezdxf: the result and sheet drawings load, audit without errors and hold the
entities of the drawing (taperlay_cad_export writes the files and a listing of each).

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


def listing(path):
    rows = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] != "UNITS":
                rows.append((fields[0], fields[1], int(fields[2]), [float(x) for x in fields[3:]]))
    return rows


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
    want = listing(os.path.join(folder, name + ".txt"))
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
    return not problems


def main():
    folder = sys.argv[1]
    ok = all([check(folder, "result"), check(folder, "sheet")])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
