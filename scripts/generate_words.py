#!/usr/bin/env python3
"""Draws the game's pictures that hold words (the title and logos, the skip hint,
the key caps, the speech bubbles, the how-to-play and credits cards, the rune
switch's prompt) from the game's own font, Resource/Fonts/NotoSansMono-Regular.ttf,
and writes, for every picture, the PNG with its settings file (.qmeta) and atlas
file (.qmap) into Resource/Textures/Words/, and the art table the scene builders
read (scripts/words/Words.tsv).

    scripts/generate_words.py           write the files
    scripts/generate_words.py --check   exit 1 if any of them is out of date

The font's outlines are read from its TrueType tables (cmap, loca, glyf, hmtx) and
filled here: every curve is cut into straight pieces, and each pixel's coverage is
the exact horizontal overlap of the filled spans on eight rows a pixel (nonzero
winding). Only the standard library is used, every number is computed in the
same order on every run and compressed with zlib at a fixed level: the same bytes
on every run.
"""

import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FONT = os.path.join(ROOT, "Resource", "Fonts", "NotoSansMono-Regular.ttf")
OUT = os.path.join("Resource", "Textures", "Words")
TABLE = os.path.join("scripts", "words", "Words.tsv")

# The PNG reader's own formats (GL_SRGB_ALPHA, GL_RGBA).
INTERNAL_FORMAT = 35906
PIXEL_FORMAT = 6408

SUB_ROWS = 8
CURVE_STEPS = 8

# Colours.
WHITE = (255, 255, 255)
INK = (20, 16, 28)
GOLD = (255, 208, 96)
PALE = (224, 214, 255)
PANEL = (32, 24, 48)
PANEL_EDGE = (160, 144, 208)
KEY_FACE = (236, 232, 244)
KEY_EDGE = (70, 60, 96)
KEY_INK = (28, 22, 40)


# ---------------------------------------------------------------------------
# The font.


class TrueType:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.metric_count = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        maxp = self.tables["maxp"][0]
        self.glyph_count = struct.unpack(">H", self.data[maxp + 4:maxp + 6])[0]
        self.cmap = self.read_cmap()
        self.cache = {}

    def u16(self, at):
        return struct.unpack(">H", self.data[at:at + 2])[0]

    def i16(self, at):
        return struct.unpack(">h", self.data[at:at + 2])[0]

    def read_cmap(self):
        base = self.tables["cmap"][0]
        chosen = None
        for i in range(self.u16(base + 2)):
            platform, encoding, offset = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if self.u16(base + offset) == 4 and (platform, encoding) in ((3, 1), (0, 3), (0, 4)):
                chosen = base + offset
                break
        if chosen is None:
            raise SystemExit("generate_words: the font has no Unicode character map")
        segments = self.u16(chosen + 6) // 2
        ends = chosen + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        table = {}
        for s in range(segments):
            end, start = self.u16(ends + 2 * s), self.u16(starts + 2 * s)
            delta, range_offset = self.u16(deltas + 2 * s), self.u16(ranges + 2 * s)
            for code in range(start, min(end, 0x2FFF) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + range_offset + 2 * (code - start)
                    glyph = self.u16(at)
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                if glyph:
                    table[code] = glyph
        return table

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.metric_count - 1)
        return self.u16(hmtx + 4 * index)

    def glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph):
        """The glyph's closed contours, each a list of (x, y, on-curve) in font units."""
        if glyph in self.cache:
            return self.cache[glyph]
        at, length = self.glyph_range(glyph)
        result = []
        if length > 0:
            count = self.i16(at)
            if count >= 0:
                result = self.simple(at, count)
            else:
                result = self.composite(at)
        self.cache[glyph] = result
        return result

    def simple(self, at, count):
        p = at + 10
        ends = [self.u16(p + 2 * i) for i in range(count)]
        p += 2 * count
        p += 2 + self.u16(p)
        points = ends[-1] + 1 if ends else 0
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            flags.append(flag)
            if flag & 8:
                repeat = self.data[p]
                p += 1
                flags.extend([flag] * repeat)
        flags = flags[:points]
        xs, value = [], 0
        for flag in flags:
            if flag & 2:
                step = self.data[p]
                p += 1
                value += step if flag & 16 else -step
            elif not flag & 16:
                value += self.i16(p)
                p += 2
            xs.append(value)
        ys, value = [], 0
        for flag in flags:
            if flag & 4:
                step = self.data[p]
                p += 1
                value += step if flag & 32 else -step
            elif not flag & 32:
                value += self.i16(p)
                p += 2
            ys.append(value)
        contours, first = [], 0
        for end in ends:
            contours.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return contours

    def composite(self, at):
        p = at + 10
        result = []
        while True:
            flags, glyph = self.u16(p), self.u16(p + 2)
            p += 4
            if flags & 1:
                dx, dy = self.i16(p), self.i16(p + 2)
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self.i16(p) / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = self.i16(p) / 16384.0, self.i16(p + 2) / 16384.0
                p += 4
            elif flags & 0x80:
                a, b, c, d = (self.i16(p + 2 * k) / 16384.0 for k in range(4))
                p += 8
            if not flags & 2:
                dx = dy = 0  # point matching: not used by this font's Latin glyphs
            for contour in self.contours(glyph):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                break
        return result

    def glyph_of(self, char):
        return self.cmap.get(ord(char), self.cmap.get(ord("?"), 0))


def flatten(contour, scale, ox, oy):
    """A contour as a closed polygon in pixels (y down), curves cut into pieces."""
    n = len(contour)
    if n == 0:
        return []
    # Start on an on-curve point (or the midpoint of two off-curve points).
    start = next((i for i in range(n) if contour[i][2]), None)
    if start is None:
        x0 = (contour[0][0] + contour[1 % n][0]) / 2.0
        y0 = (contour[0][1] + contour[1 % n][1]) / 2.0
        points = [(x0, y0, True)] + contour[1:] + contour[:1]
    else:
        points = contour[start:] + contour[:start]
    points = points + [points[0]]

    def px(x, y):
        return (ox + x * scale, oy - y * scale)

    out = [px(points[0][0], points[0][1])]
    i = 1
    current = (points[0][0], points[0][1])
    while i < len(points):
        x, y, on = points[i]
        if on:
            out.append(px(x, y))
            current = (x, y)
            i += 1
            continue
        nx, ny, non = points[i + 1] if i + 1 < len(points) else points[0]
        end = (nx, ny) if non else ((x + nx) / 2.0, (y + ny) / 2.0)
        for s in range(1, CURVE_STEPS + 1):
            t = s / CURVE_STEPS
            u = 1.0 - t
            qx = u * u * current[0] + 2 * u * t * x + t * t * end[0]
            qy = u * u * current[1] + 2 * u * t * y + t * t * end[1]
            out.append(px(qx, qy))
        current = end
        i += 2 if non else 1
    return out


# ---------------------------------------------------------------------------
# Filling polygons into a coverage mask.


class Mask:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.values = [0.0] * (width * height)

    def fill(self, polygons):
        """Adds the polygons' coverage (nonzero winding), clamped to 1."""
        edges = []
        for poly in polygons:
            for k in range(len(poly)):
                x0, y0 = poly[k]
                x1, y1 = poly[(k + 1) % len(poly)]
                if y0 == y1:
                    continue
                direction = 1 if y1 > y0 else -1
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), direction))
        if not edges:
            return
        top = max(0, int(min(e[0] for e in edges)))
        bottom = min(self.height - 1, int(max(e[1] for e in edges)))
        weight = 1.0 / SUB_ROWS
        w = self.width
        for row in range(top, bottom + 1):
            cover = [0.0] * (w + 1)
            for s in range(SUB_ROWS):
                yc = row + (s + 0.5) / SUB_ROWS
                hits = []
                for y0, y1, x0, slope, direction in edges:
                    if y0 <= yc < y1:
                        hits.append((x0 + (yc - y0) * slope, direction))
                if not hits:
                    continue
                hits.sort()
                winding = 0
                for k in range(len(hits) - 1):
                    winding += hits[k][1]
                    if winding == 0:
                        continue
                    a = max(0.0, hits[k][0])
                    b = min(float(w), hits[k + 1][0])
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    if ia == ib:
                        cover[ia] += (b - a) * weight
                        continue
                    cover[ia] += (ia + 1 - a) * weight
                    for i in range(ia + 1, ib):
                        cover[i] += weight
                    cover[ib] += (b - ib) * weight
            base = row * w
            values = self.values
            for i in range(w):
                if cover[i] > 0.0:
                    v = values[base + i] + cover[i]
                    values[base + i] = v if v < 1.0 else 1.0

    def grown(self, radius):
        """A copy widened by radius pixels (the largest value within a disc)."""
        out = Mask(self.width, self.height)
        r = int(radius + 0.999)
        offsets = [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1) if dx * dx + dy * dy <= radius * radius]
        w, h = self.width, self.height
        src, dst = self.values, out.values
        for y in range(h):
            for x in range(w):
                best = 0.0
                for dx, dy in offsets:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < w and 0 <= yy < h:
                        v = src[yy * w + xx]
                        if v > best:
                            best = v
                            if best >= 1.0:
                                break
                dst[y * w + x] = best
        return out


def rounded_rect(x0, y0, x1, y1, r, steps=6):
    """A rounded rectangle as a polygon (pixels)."""
    r = max(0.0, min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0))
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    poly = []
    for cx, cy, start in corners:
        for s in range(steps + 1):
            a = (start + 90.0 * s / steps) * 3.141592653589793 / 180.0
            poly.append((cx + r * cos(a), cy + r * sin(a)))
    return poly


def cos(a):
    # A fixed series (not the platform's libm), so the bytes never depend on it.
    a = a % (2 * 3.141592653589793)
    term, total = 1.0, 1.0
    for k in range(1, 20):
        term *= -a * a / ((2 * k - 1) * (2 * k))
        total += term
    return total


def sin(a):
    return cos(a - 3.141592653589793 / 2)


# ---------------------------------------------------------------------------
# Pictures.


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [0.0] * (width * height * 4)  # straight RGB 0..255, alpha 0..1

    def paint(self, mask, colour, alpha=1.0):
        """Composites colour through the mask's coverage, "over" what is there."""
        p = self.pixels
        for i, v in enumerate(mask.values):
            if v <= 0.0:
                continue
            a = v * alpha
            j = 4 * i
            old = p[j + 3]
            out = a + old * (1.0 - a)
            for k in range(3):
                p[j + k] = (colour[k] * a + p[j + k] * old * (1.0 - a)) / out
            p[j + 3] = out

    def shape(self, polygons, colour, alpha=1.0):
        mask = Mask(self.width, self.height)
        mask.fill(polygons)
        self.paint(mask, colour, alpha)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                j = 4 * (y * self.width + x)
                a = self.pixels[j + 3]
                if a <= 0.0:
                    rows += b"\0\0\0\0"
                    continue
                rows += bytes(max(0, min(255, int(self.pixels[j + k] + 0.5))) for k in range(3))
                rows.append(max(0, min(255, int(a * 255.0 + 0.5))))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
            chunk(b"IEND", b"")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


class Writer:
    """Lays out and fills one line of text in the font."""

    def __init__(self, font):
        self.font = font

    def width(self, text, size):
        scale = size / self.font.units_per_em
        return sum(self.font.advance(self.font.glyph_of(c)) for c in text) * scale

    def polygons(self, text, size, x, baseline):
        scale = size / self.font.units_per_em
        polys = []
        for c in text:
            glyph = self.font.glyph_of(c)
            for contour in self.font.contours(glyph):
                poly = flatten(contour, scale, x, baseline)
                if len(poly) > 2:
                    polys.append(poly)
            x += self.font.advance(glyph) * scale
        return polys

    def line_box(self, size):
        """(ascent, descent) of a line in pixels, from the font's line metrics."""
        scale = size / self.font.units_per_em
        return self.font.ascender * scale, -self.font.descender * scale


def text_mask(writer, picture, text, size, cx, cy, align="centre"):
    """The mask of one line whose box is centred on cy; aligned on cx."""
    ascent, descent = writer.line_box(size)
    # The capitals' middle sits on cy: cap height is about 0.71 em in this font.
    baseline = cy + 0.71 * size / 2.0
    width = writer.width(text, size)
    x = cx - width / 2.0 if align == "centre" else (cx if align == "left" else cx - width)
    mask = Mask(picture.width, picture.height)
    mask.fill(writer.polygons(text, size, x, baseline))
    return mask


def words(writer, picture, text, size, cx, cy, colour=WHITE, outline=None, align="centre", edge=None):
    """A line of text, with a dark outline of edge pixels when outline is given."""
    mask = text_mask(writer, picture, text, size, cx, cy, align)
    if outline is not None:
        picture.paint(mask.grown(edge if edge else max(1.0, size / 12.0)), outline)
    picture.paint(mask, colour)


def key_width(writer, label, height, size=None):
    size = size if size else height * 0.5
    return max(height, writer.width(label, size) + height * 0.5)


def key_cap(writer, picture, label, cx, cy, height, size=None):
    """A key of the keyboard: a light rounded cap with its label in dark ink."""
    size = size if size else height * 0.5
    width = key_width(writer, label, height, size)
    x0, y0, x1, y1 = cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2
    r = height * 0.2
    picture.shape([rounded_rect(x0, y0, x1, y1, r)], KEY_EDGE)
    inset = max(1.5, height * 0.07)
    picture.shape([rounded_rect(x0 + inset, y0 + inset, x1 - inset, y1 - inset * 2.2, r * 0.8)], KEY_FACE)
    words(writer, picture, label, size, cx, cy - inset * 0.6, KEY_INK)
    return width


def panel(picture, edge=4.0, alpha=0.94):
    w, h = picture.width, picture.height
    picture.shape([rounded_rect(0, 0, w, h, 16)], PANEL_EDGE, alpha)
    picture.shape([rounded_rect(edge, edge, w - edge, h - edge, 13)], PANEL, alpha)


# ---------------------------------------------------------------------------
# The pictures themselves. Each gives (file, picture, sheets): a sheet is a name and
# a section rectangle in pixels (x, y, width, height); one "Idle" section covering
# the picture unless given.


def title(writer):
    """The game's name on an opaque plate: the title video's placeholder blocks
    stay behind it."""
    p = Picture(560, 140)
    p.shape([rounded_rect(0, 0, 560, 140, 14)], GOLD)
    p.shape([rounded_rect(4, 4, 556, 136, 11)], PANEL)
    words(writer, p, "QUORVANE", 96, 280, 58, GOLD, INK, edge=5)
    words(writer, p, "press ENTER", 18, 280, 116, PALE)
    return "Title_Words.png", p, None


def studio_logo(writer):
    p = Picture(384, 192)
    # An emblem: a gold ring with a pale core, then the studio's name.
    p.shape([rounded_rect(160, 18, 224, 82, 32)], GOLD)
    p.shape([rounded_rect(172, 30, 212, 70, 20)], PANEL)
    p.shape([rounded_rect(182, 40, 202, 60, 10)], PALE)
    words(writer, p, "TRELLAN", 64, 192, 124, GOLD, INK, edge=3)
    words(writer, p, "presents", 28, 192, 170, PALE, INK, edge=2)
    return "Studio_Words.png", p, None


def engine_logo(writer):
    p = Picture(384, 192)
    words(writer, p, "made with the", 28, 192, 44, PALE, INK, edge=2)
    words(writer, p, "QUORVANE", 60, 192, 104, (120, 200, 255), INK, edge=3)
    words(writer, p, "ENGINE", 40, 192, 156, (192, 236, 255), INK, edge=2)
    return "Engine_Words.png", p, None


def skip_hint(writer):
    p = Picture(256, 40)
    words(writer, p, "Hold", 20, 30, 20, WHITE, INK, edge=2)
    key_cap(writer, p, "SPACE", 104, 20, 30, 15)
    words(writer, p, "to skip", 20, 200, 20, WHITE, INK, edge=2)
    return "Skip_Words.png", p, None


# The tutorial's steps and the keys that do them, in the order of the steps.
TUTORIAL_KEYS = [
    ("Attack", ["C"]),
    ("Combo", ["C", "C", "C", "C"]),
    ("Jump", ["SPACE"]),
    ("Skill", ["Z", "X"]),
    ("Jump Skill", ["SPACE", "Z"]),
    ("Roll", ["CTRL"]),
    ("Swap", ["Q"]),
]


def tutorial_keys(writer):
    """One square picture a step: the keys of that move, side by side. One
    picture each (a single section), so a sprite shows it whole whatever sheet
    it is set to."""
    cell = 96
    made = []
    for name, keys in TUTORIAL_KEYS:
        p = Picture(cell, cell)
        cy = cell / 2
        if len(keys) == 1:
            key_cap(writer, p, keys[0], cell / 2, cy, 70 if len(keys[0]) == 1 else 46,
                    40 if len(keys[0]) == 1 else 21)
        elif name == "Combo":
            for k in range(4):
                key_cap(writer, p, "C", 12 + 24 * k, cy - 10, 26, 14)
            words(writer, p, "x4", 22, cell / 2, cy + 24, WHITE, INK, edge=2)
        elif name == "Skill":
            key_cap(writer, p, "Z", 24, cy, 40, 22)
            words(writer, p, "/", 24, cell / 2, cy, WHITE, INK, edge=2)
            key_cap(writer, p, "X", 72, cy, 40, 22)
        else:
            key_cap(writer, p, "SPACE", cell / 2, cy - 22, 30, 14)
            words(writer, p, "then", 16, cell / 2, cy + 4, WHITE, INK, edge=2)
            key_cap(writer, p, "Z", cell / 2, cy + 30, 30, 16)
        made.append(("Key_%s.png" % name.replace(" ", ""), p, None))
    return made


# Every control: the keys, then what they do.
CONTROLS = [
    (["\u2190", "\u2192"], "run left and right"),
    (["SPACE"], "jump"),
    (["\u2193", "SPACE"], "drop through a ledge"),
    (["C"], "attack (four in a row: combo)"),
    (["Z"], "first skill (in the air too)"),
    (["X"], "second skill"),
    (["Q"], "change skill set"),
    (["CTRL"], "roll, dodge"),
    (["ESC"], "pause, back"),
    (["ENTER"], "select in menus"),
]


def controls_card(writer):
    p = Picture(640, 360)
    panel(p)
    words(writer, p, "How to play", 30, 320, 32, GOLD, INK, edge=2)
    top, step = 68, 26.6
    for row, (keys, action) in enumerate(CONTROLS):
        cy = top + row * step
        x = 226
        for key in reversed(keys):
            size = 30 if len(key) == 1 and ord(key) > 127 else 15
            w = key_width(writer, key, 25, size)
            key_cap(writer, p, key, x - w / 2, cy, 25, size)
            x -= w + 6
        words(writer, p, action, 18, 244, cy, WHITE, align="left")
    words(writer, p, "menus: \u2191 \u2193 choose, ENTER select, ESC back", 16, 320, 338, PALE)
    return "Controls_Words.png", p, None


CREDITS = [
    ("Credits", 30, GOLD),
    ("", 6, WHITE),
    ("Made by the Quorvane team:", 18, PALE),
    ("design, code, engine and levels;", 18, WHITE),
    ("the art, sound, music and videos", 18, WHITE),
    ("are drawn and played by our scripts", 18, WHITE),
    ("", 6, WHITE),
    ("Font: Noto Sans Mono", 18, PALE),
    ("by Google and the Noto project,", 18, WHITE),
    ("SIL Open Font License 1.1", 18, WHITE),
    ("(Resource/Fonts/NotoSansMono-OFL.txt)", 15, WHITE),
    ("", 6, WHITE),
    ("Thank you for playing!", 18, GOLD),
]


def credits_card(writer):
    p = Picture(640, 360)
    panel(p)
    y = 30
    for text, size, colour in CREDITS:
        if text:
            words(writer, p, text, size, 320, y, colour)
        y += size * 1.45 if text else size
    words(writer, p, "ESC back", 16, 320, 338, PALE)
    return "Credits_Words.png", p, None


def bubble(writer, name, lines):
    """A speech bubble: a pale rounded box with a tail below, its lines in dark ink,
    room at the bottom for the key it names (drawn by the bubble's content)."""
    p = Picture(130, 150)
    body = rounded_rect(3, 3, 127, 118, 14)
    tail = [(52, 110), (78, 110), (58, 146)]
    p.shape([body, tail], KEY_EDGE)
    p.shape([rounded_rect(6, 6, 124, 115, 12), [(55, 108), (75, 108), (59, 140)]], (250, 246, 232))
    y = 20
    for line in lines:
        words(writer, p, line, 15, 65, y, KEY_INK)
        y += 20
    return name, p, None


def speech_bubbles(writer):
    return [
        bubble(writer, "Speech_Jump.png", ["A pit ahead!", "Jump it with"]),
        bubble(writer, "Speech_Attack.png", ["Foes ahead!", "Strike with"]),
    ]


def ice_bubble(writer):
    p = Picture(180, 120)
    p.shape([rounded_rect(3, 3, 177, 96, 14), [(80, 90), (104, 90), (86, 117)]], KEY_EDGE)
    p.shape([rounded_rect(6, 6, 174, 93, 12), [(83, 88), (101, 88), (87, 112)]], (250, 246, 232))
    words(writer, p, "Ice ahead:", 13, 90, 20, KEY_INK)
    words(writer, p, "break it with", 13, 90, 37, KEY_INK)
    return "Speech_Ice.png", p, None


def rune_prompt(writer):
    p = Picture(96, 64)
    key_cap(writer, p, "C", 48, 22, 38, 22)
    words(writer, p, "hit it", 16, 48, 52, WHITE, INK, edge=2)
    return "Rune_Prompt.png", p, None


def selector(writer):
    """The menus' marker: a pointer beside the current entry."""
    p = Picture(48, 48)
    words(writer, p, "\u25ba", 44, 31, 26, GOLD, INK, edge=3)
    return "Selector_Words.png", p, None


def choice_frame(writer):
    """The quit question's marker: a gold frame round the chosen answer, clear
    inside, so the answer reads through it."""
    p = Picture(100, 45)
    p.shape([rounded_rect(1, 1, 99, 44, 10), list(reversed(rounded_rect(5, 5, 95, 40, 7)))], GOLD)
    return "Choice_Words.png", p, None


def knob(writer):
    """The gamma slider's knob."""
    p = Picture(32, 48)
    p.shape([rounded_rect(6, 2, 26, 46, 8)], INK)
    p.shape([rounded_rect(9, 5, 23, 43, 6)], GOLD)
    return "Knob_Words.png", p, None


def check_mark(writer):
    """A settings row's switch when it is on."""
    p = Picture(96, 48)
    p.shape([rounded_rect(2, 2, 94, 46, 12)], (40, 120, 64))
    p.shape([rounded_rect(5, 5, 91, 43, 10)], (96, 200, 120))
    words(writer, p, "ON", 34, 48, 24, WHITE, INK, edge=2)
    return "On_Words.png", p, None


def ending_card(writer):
    """The end card's dusk, with the credits along its foot (the closing lines
    are texts written over its middle)."""
    p = Picture(640, 360)
    top, bottom = (32, 24, 56), (120, 78, 112)
    for y in range(360):
        f = y / 359.0
        colour = tuple(top[k] + (bottom[k] - top[k]) * f for k in range(3))
        p.shape([[(0, y), (640, y), (640, y + 1), (0, y + 1)]], colour)
    p.shape([rounded_rect(470, 196, 530, 256, 30)], (240, 192, 128))
    hills = [(0, 360), (0, 268)]
    for x in range(0, 641, 16):
        hills.append((x, 262 + 14 * sin(x * 0.021) + 6 * sin(x * 0.057)))
    hills.append((640, 360))
    p.shape([hills], (40, 28, 52))
    words(writer, p, "Made by the Quorvane team; art, sound and music by our scripts", 15, 320, 310, PALE, INK)
    words(writer, p, "Font: Noto Sans Mono by Google, SIL Open Font License 1.1", 15, 320, 334, PALE, INK)
    return "Ending_Words.png", p, None


def all_pictures():
    writer = Writer(TrueType(FONT))
    made = [title(writer), studio_logo(writer), engine_logo(writer), skip_hint(writer)] + tutorial_keys(writer) + [
            controls_card(writer), credits_card(writer), ice_bubble(writer), rune_prompt(writer), selector(writer),
            check_mark(writer), knob(writer), choice_frame(writer), ending_card(writer)]
    made += speech_bubbles(writer)
    return made


# ---------------------------------------------------------------------------
# Files.


def number(value):
    """A float as the engine's writer prints it: six significant digits."""
    return "%g" % value


def atlas_text(picture, sheets):
    values = [str(len(sheets))]
    for _, (x, y, w, h) in sheets:
        u0, v0 = x / picture.width, y / picture.height
        u1, v1 = (x + w) / picture.width, (y + h) / picture.height
        values += [number(v) for v in (u0, v0, u1, v1, v1 - v0, u1 - u0)]
    return "[START_ATLAS]\n" + "".join(v + "," for v in values) + "\n[END_ATLAS]\n"


def meta_text(name):
    return '[START_TEX]\n"%s",0,0,%d,%d,\n[END_TEX]\n' % (name, INTERNAL_FORMAT, PIXEL_FORMAT)


def outputs():
    files = {}
    table = ["# The pictures that hold words, drawn from the game's font by scripts/generate_words.py",
             "# (written by it: do not edit). texture<TAB>file, then its sheets:",
             "# name<TAB>section<TAB>columns<TAB>rows<TAB>loop<TAB>start<TAB>end"]
    for name, picture, sheets in all_pictures():
        sheets = sheets or [("Idle", (0, 0, picture.width, picture.height))]
        base = os.path.join(OUT, name)
        files[base] = picture.png()
        files[base + ".qmeta"] = meta_text(name).encode("ascii")
        files[base + ".qmap"] = atlas_text(picture, sheets).encode("ascii")
        table.append("texture\t%s" % name)
        for section, (sheet, _) in enumerate(sheets):
            table.append("%s\t%d\t1\t1\t1\t0\t1" % (sheet, section))
    files[TABLE] = ("\n".join(table) + "\n").encode("utf-8")
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for relative, data in outputs().items():
        path = os.path.join(ROOT, relative)
        if check:
            current = open(path, "rb").read() if os.path.exists(path) else b""
            if current != data:
                stale.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    for relative in stale:
        print("out of date: %s (run scripts/generate_words.py)" % relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
