#!/usr/bin/env python3
"""Our DXF in LibreCAD: `librecad dxf2pdf` prints the result and sheet drawings to PDF, and the
printed page shows the whole drawing (the ink on the page has the drawing's proportions).

Usage: librecad_renders.py <export folder> <work folder>
Exits 77 (skipped) when LibreCAD or pdftoppm is not installed.
"""
import math
import os
import shutil
import subprocess
import sys

# The page is rendered at this resolution to measure the ink.
DPI = 100


def tool(name, package):
    path = shutil.which(name)
    if not path:
        print(f"{name} (Debian package {package}) is not installed: skipped")
        sys.exit(77)
    return path


def extents(listing):
    """The drawing's extents from the exporter's listing: line ends, arcs' true extents."""
    xs, ys = [], []
    with open(listing) as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0] in ("UNITS", "PATTERNS"):
                continue
            c = [float(v) for v in fields[3:]]
            if fields[0] == "LINE":
                xs += [c[0], c[3]]
                ys += [c[1], c[4]]
            elif fields[0] == "ARC":
                cx, cy, r, a, b = c[0], c[1], c[3], c[4] % 360, c[5] % 360
                sweep = (b - a) % 360 or 360
                for t in [a, a + sweep] + [q for q in (0, 90, 180, 270, 360, 450, 540, 630)
                                           if a < q < a + sweep]:
                    xs.append(cx + r * math.cos(math.radians(t)))
                    ys.append(cy + r * math.sin(math.radians(t)))
    return min(xs), min(ys), max(xs), max(ys)


def ink(pgm):
    """The box of the dark pixels of a binary PGM (P5) page."""
    with open(pgm, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P5":
        raise ValueError(f"{pgm}: not a binary grey map")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    rows = [y for y in range(height) if min(pixels[y * width:(y + 1) * width]) < 250]
    cols = [x for x in range(width) if min(pixels[x::width][:height]) < 250]
    if not rows:
        return None
    return cols[0], rows[0], cols[-1], rows[-1]


def main():
    export, work = sys.argv[1], sys.argv[2]
    librecad = tool("librecad", "librecad")
    pdftoppm = tool("pdftoppm", "poppler-utils")
    os.makedirs(work, exist_ok=True)
    # LibreCAD is a desktop program: a virtual screen where there is one, else Qt's offscreen
    # platform.
    xvfb = shutil.which("xvfb-run")
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    if not xvfb:
        env["QT_QPA_PLATFORM"] = "offscreen"
    ok = True
    for name in ("result", "sheet"):
        pdf = os.path.join(work, name + ".pdf")
        if os.path.exists(pdf):
            os.remove(pdf)
        # Fitted to the page within margins (an edge at the very border of the page is cut); the
        # PDF takes the drawing's name in the target folder.
        command = [librecad, "dxf2pdf", "-a", "-f", "10,10,10,10", "-t", work,
                   os.path.join(export, name + ".dxf")]
        if xvfb:
            command = [xvfb, "-a"] + command
        run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
        if run.returncode != 0 or not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
            print(f"{name}.dxf: LibreCAD printed nothing ({run.returncode}): {run.stderr[-500:]}")
            ok = False
            continue
        page = os.path.join(work, name)
        subprocess.run([pdftoppm, "-gray", "-r", str(DPI), "-singlefile", pdf, page], check=True)
        box = ink(page + ".pgm")
        x0, y0, x1, y1 = extents(os.path.join(export, name + ".txt"))
        if box is None:
            print(f"{name}.dxf: the printed page is blank")
            ok = False
            continue
        want = (x1 - x0) / (y1 - y0)
        got = (box[2] - box[0] + 1) / (box[3] - box[1] + 1)
        fits = abs(got / want - 1) < 0.01
        print(f"{name}.dxf: printed by LibreCAD; ink {box[2] - box[0] + 1} x {box[3] - box[1] + 1} "
              f"pixels, proportions {got:.3f}, the drawing's {want:.3f}")
        ok = ok and fits
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
