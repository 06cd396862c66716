#!/usr/bin/env python3
"""Checks of the desktop integration; a missing tool makes a check print why and exit 77.

  check_desktop.py validate-desktop FILE.desktop
  check_desktop.py validate-metainfo FILE.metainfo.xml
  check_desktop.py install CMAKE BUILD_DIR SCRATCH_DIR
  check_desktop.py man-lint PAGE.1...
  check_desktop.py man-options PROGRAM PAGE.1
"""
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED = 77


def need(tool, package):
    path = shutil.which(tool)
    if not path:
        print(f"{tool} is not installed (Debian package {package}): skipped")
        sys.exit(SKIPPED)
    return path


def run(args, env=None):
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    print(done.stdout, done.stderr, sep="", end="")
    return done.returncode


def validate_desktop(path):
    return run([need("desktop-file-validate", "desktop-file-utils"), path])


def validate_metainfo(path):
    return run([need("appstreamcli", "appstream"), "validate", "--no-net", path])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def install(cmake, build_dir, scratch):
    os.makedirs(scratch, exist_ok=True)
    prefix = tempfile.mkdtemp(prefix="prefix-", dir=scratch)
    if run([cmake, "--install", build_dir, "--prefix", prefix]) != 0:
        return 1
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    share = os.path.join(prefix, "share")
    places = {
        "bin/taperlay": "the program",
        "bin/taperlay-cli": "the command line",
        "share/applications/taperlay.desktop": "the desktop entry",
        "share/icons/hicolor/scalable/apps/taperlay.svg": "the SVG icon",
        "share/icons/hicolor/48x48/apps/taperlay.png": "the 48 px icon",
        "share/icons/hicolor/256x256/apps/taperlay.png": "the 256 px icon",
        "share/mime/packages/taperlay.xml": "the MIME type",
        "share/metainfo/com.kestrasoftware.taperlay.metainfo.xml": "the metainfo",
        "share/man/man1/taperlay.1": "the program's manual page",
        "share/man/man1/taperlay-cli.1": "the command line's manual page",
    }
    for place, what in places.items():
        check(os.path.isfile(os.path.join(prefix, place)), f"{what}: no {place}")
    for program in ("bin/taperlay", "bin/taperlay-cli"):
        check(os.access(os.path.join(prefix, program), os.X_OK), f"{program} is not executable")
    for size in (48, 256):
        png = os.path.join(share, f"icons/hicolor/{size}x{size}/apps/taperlay.png")
        if os.path.isfile(png):
            check(png_size(png) == (size, size), f"{png} is {png_size(png)}, not {size}x{size}")

    # The pieces name each other: the entry's icon and type, the metainfo's launchable.
    desktop_file = os.path.join(share, "applications/taperlay.desktop")
    if os.path.isfile(desktop_file):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(desktop_file, encoding="utf-8")
        e = entry["Desktop Entry"]
        check(e.get("Exec") == "taperlay %f", f"Exec is {e.get('Exec')!r}")
        check(e.get("Icon") == "taperlay", f"Icon is {e.get('Icon')!r}")
        check("application/x-taperlay-cone" in e.get("MimeType", "").split(";"),
              "the entry does not open application/x-taperlay-cone")
        for category in ("Graphics", "Engineering"):
            check(category in e.get("Categories", "").split(";"), f"no category {category}")
    mime_file = os.path.join(share, "mime/packages/taperlay.xml")
    if os.path.isfile(mime_file):
        ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
        types = ET.parse(mime_file).getroot().findall(f"{ns}mime-type")
        check([t.get("type") for t in types] == ["application/x-taperlay-cone"], "the MIME type")
        check([g.get("pattern") for g in types[0].findall(f"{ns}glob")] == ["*.cone"], "the glob")
    meta_file = os.path.join(share, "metainfo/com.kestrasoftware.taperlay.metainfo.xml")
    if os.path.isfile(meta_file):
        root = ET.parse(meta_file).getroot()
        check(root.findtext("launchable") == "taperlay.desktop", "the launchable")
        check(root.find("screenshots/screenshot/image") is not None, "no screenshot")

    # The MIME database built from the installed package maps *.cone to the type.
    if shutil.which("update-mime-database"):
        mime_dir = os.path.join(share, "mime")
        # Searched where the installation is, so that the tool has nothing to warn about.
        env = dict(os.environ, XDG_DATA_DIRS=share + os.pathsep + os.environ.get(
            "XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        if run(["update-mime-database", mime_dir], env) != 0:
            failures.append("update-mime-database refused the MIME package")
        else:
            with open(os.path.join(mime_dir, "globs2"), encoding="utf-8") as f:
                check(any(line.strip().endswith(":application/x-taperlay-cone:*.cone")
                          for line in f), "globs2 does not map *.cone")
    else:
        print("update-mime-database is not installed (shared-mime-info): the database is not built")

    shutil.rmtree(prefix, ignore_errors=True)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


def man_lint(*pages):
    """groff formats each page without a single warning."""
    groff = need("groff", "groff-base")
    status = 0
    for page in pages:
        done = subprocess.run([groff, "-man", "-ww", "-z", "-Tutf8", page],
                              capture_output=True, text=True)
        if done.returncode != 0 or done.stderr:
            print(f"{page}: {done.stderr}")
            status = 1
    return status


def man_options(program, page):
    """Every option that --help lists is described in the manual page, and no other."""
    helped = set(re.findall(r"^  --([a-z][a-z-]*|[A-Z])\b",
                            subprocess.run([program, "--help"], capture_output=True,
                                           text=True).stdout, re.M))
    with open(page, encoding="utf-8") as f:
        text = f.read()
    described = set(re.findall(r"^\.BI? \\-\\-([a-zA-Z\\-]+)", text, re.M))
    described = {d.replace("\\-", "-") for d in described}
    if not helped:
        print("--help lists no option")
        return 1
    if helped != described:
        print("only in --help:", sorted(helped - described))
        print("only in the manual page:", sorted(described - helped))
        return 1
    return 0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    command, args = sys.argv[1], sys.argv[2:]
    if command == "validate-desktop":
        return validate_desktop(*args)
    if command == "validate-metainfo":
        return validate_metainfo(*args)
    if command == "install":
        return install(*args)
    if command == "man-lint":
        return man_lint(*args)
    if command == "man-options":
        return man_options(*args)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
