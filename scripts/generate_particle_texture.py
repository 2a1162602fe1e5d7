#!/usr/bin/env python3
"""Writes Resource/EditorStartup.png, the texture an emitter falls back to when its
own texture is missing: a soft white dot, 64 x 64 RGBA, opaque in the middle and
fading to clear at the rim, so any particle colour tints it.

Pure arithmetic and zlib at a fixed level: the same bytes on every run.
    python3 scripts/generate_particle_texture.py           write the file
    python3 scripts/generate_particle_texture.py --check   exit 1 if it is out of date
"""
import os
import struct
import sys
import zlib

SIZE = 64
PATH = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resource",
                                     "EditorStartup.png"))


def alpha(x, y):
    # Distance of the pixel centre from the middle, 0 at the centre and 1 at the rim.
    half = SIZE / 2.0
    dx = (x + 0.5 - half) / half
    dy = (y + 0.5 - half) / half
    d = (dx * dx + dy * dy) ** 0.5
    if d >= 1.0:
        return 0
    # Smooth falloff: flat top, soft edge.
    t = 1.0 - d
    a = t * t * (3.0 - 2.0 * t)
    return int(round(255 * a))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # filter: none
        for x in range(SIZE):
            rows += bytes((255, 255, 255, alpha(x, y)))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")


def main():
    png = png_bytes()
    if "--check" in sys.argv[1:]:
        current = open(PATH, "rb").read() if os.path.exists(PATH) else b""
        if current != png:
            print("out of date: Resource/EditorStartup.png (run scripts/generate_particle_texture.py)")
            return 1
        return 0
    os.makedirs(os.path.dirname(PATH), exist_ok=True)
    with open(PATH, "wb") as out:
        out.write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
