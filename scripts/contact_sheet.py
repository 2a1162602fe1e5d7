#!/usr/bin/env python3
"""Draws a contact sheet for a person: the first frame of every sprite sheet of the
tables in scripts/sheets/, read from the committed textures, on a checkerboard
(so clear pixels show), one row per texture, doubled in size.

    scripts/contact_sheet.py [output.png]   (default: contact_sheet.png in the working folder)

Nothing here is committed; the output is for looking at.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_art  # noqa: E402  (the tables and the PNG writer)

SCALE = 2
GAP = 4


def read_png(path):
    """8-bit RGBA PNG (the art generator's kind) to (width, height, rows of bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG" % path)
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise SystemExit("%s: only 8-bit RGBA is read here" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "contact_sheet.png"
    entries = []  # (cell width, cell height, [first-frame pixel rows per sheet])
    for table, textures in generate_art.all_tables():
        for spec in textures:
            path = os.path.join(generate_art.OUT, table, spec.file)
            _, _, rows = read_png(path)
            frames, top = [], 0
            for sheet in spec.sheets:
                col, row = sheet.start % sheet.columns, sheet.start // sheet.columns
                x0, y0 = col * spec.cell_w, top + row * spec.cell_h
                frames.append([rows[y0 + y][x0 * 4:(x0 + spec.cell_w) * 4] for y in range(spec.cell_h)])
                top += sheet.rows * spec.cell_h
            entries.append((spec.cell_w, spec.cell_h, frames))
    width = max(sum(w * SCALE + GAP for _ in frames) for w, _, frames in entries) + GAP
    height = sum(h * SCALE + GAP for _, h, _ in entries) + GAP
    canvas = generate_art.Canvas(width, height)
    for y in range(height):
        for x in range(width):
            shade = 200 if ((x // 8) + (y // 8)) % 2 else 150
            canvas.put(x, y, (shade, shade, shade))
    top = GAP
    for w, h, frames in entries:
        left = GAP
        for frame in frames:
            for y in range(h * SCALE):
                line = frame[y // SCALE]
                for x in range(w * SCALE):
                    i = (x // SCALE) * 4
                    canvas.put(left + x, top + y, tuple(line[i:i + 3]), line[i + 3])
            left += w * SCALE + GAP
        top += h * SCALE + GAP
    with open(output, "wb") as out:
        out.write(canvas.png())
    print("%s: %d textures, %d sheets" % (output, len(entries), sum(len(f) for _, _, f in entries)))


if __name__ == "__main__":
    main()
