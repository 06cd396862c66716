#!/usr/bin/python3
"""Runs libnest2d (Debian's python3-pynest2d) for bench_nesting.

Reads jobs from standard input, in integer units (the benchmark scales millimetres by 1000):
  job <id> <items> <box width> <box height> <distance> <points>
  <x> <y>            (one line per point of the polygon, in the pattern's own frame:
  ...                 its arcs' centre at the origin)
Each job nests <items> copies of the polygon into a box of the given size centred on the
origin, each turned by 0, 90, 180 or 270 degrees, <distance> apart.

Writes for each job:
  result <id> <seconds> <count>
  <x> <y> <turn in radians>   (one line per item that went into the first bin: the
  ...                          translation and turn of the polygon's frame)
Exits with status 2 and the reason on standard error when pynest2d cannot be imported.
"""
import math
import sys
import time

try:
    import pynest2d as nest2d
except ImportError as error:  # the benchmark says why and skips libnest2d
    print("python3-pynest2d cannot be imported (%s)" % error, file=sys.stderr)
    sys.exit(2)


def run(name, items, width, height, distance, polygon):
    shape = [nest2d.Point(x, y) for x, y in polygon]
    parts = [nest2d.Item(shape) for _ in range(items)]
    config = nest2d.NfpConfig()
    config.rotations = [0.0, math.pi / 2, math.pi, 3 * math.pi / 2]
    start = time.monotonic()
    nest2d.nest(parts, nest2d.Box(width, height), max(1, distance), config)
    seconds = time.monotonic() - start
    placed = [p for p in parts if p.binId() == 0]
    print("result %s %.3f %d" % (name, seconds, len(placed)))
    for p in placed:
        t = p.translation()
        print("%d %d %.17g" % (t.x(), t.y(), p.rotation()))
    sys.stdout.flush()


def main():
    lines = iter(sys.stdin.read().split("\n"))
    for line in lines:
        words = line.split()
        if not words or words[0] != "job":
            continue
        name = words[1]
        items, width, height, distance, count = (int(w) for w in words[2:7])
        polygon = []
        for _ in range(count):
            x, y = next(lines).split()
            polygon.append((int(x), int(y)))
        run(name, items, width, height, distance, polygon)


if __name__ == "__main__":
    main()
