#!/usr/bin/env python3
"""Writes the small pictures the scene-drawing tests draw.

    scripts/generate_graphics_test_data.py           rewrite the files
    scripts/generate_graphics_test_data.py --check   exit 1 if any of them is out of date

Outputs (relative to the repository root), all in Tests/graphics/data/:
    Quadrants.png      4x4: red top left, green top right, blue bottom left, white
                       bottom right (shows whether a sprite is upright and unmirrored)
    Strip.png          8x2: four 2x2 cells red, green, blue, yellow (a sprite sheet)
    Strip.png.qmap     its atlas: one section, the first cell
    White.png          2x2 white (tinted sprites)
    Broken.png         not a PNG (the error shader's magenta)
Only 0 and 255 are used, so the sRGB decoding of the textures changes nothing.
"""

import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "Tests" / "graphics" / "data"

RED, GREEN, BLUE, WHITE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (255, 255, 0)


def png(rows):
    """rows: lists of (r, g, b) from the top; 8-bit RGBA, no filtering, fixed zlib level."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(bytes((r, g, b, 255)) for r, g, b in row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def quadrants():
    top = [RED, RED, GREEN, GREEN]
    bottom = [BLUE, BLUE, WHITE, WHITE]
    return [top, top, bottom, bottom]


def strip():
    row = [c for c in (RED, GREEN, BLUE, YELLOW) for _ in range(2)]
    return [row, row]


def files():
    return {
        "Quadrants.png": png(quadrants()),
        "Strip.png": png(strip()),
        # count, then u0, v0, u1, v1, height, width of the one section
        "Strip.png.qmap": b"[START_ATLAS]\n1,0,0,0.25,1,1,0.25,\n[END_ATLAS]\n",
        "White.png": png([[WHITE, WHITE], [WHITE, WHITE]]),
        "Broken.png": b"this is not a picture\n",
    }


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in files().items():
        path = OUT / name
        if path.exists() and path.read_bytes() == data:
            continue
        stale.append(name)
        if not check:
            path.write_bytes(data)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
