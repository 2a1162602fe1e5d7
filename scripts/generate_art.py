#!/usr/bin/env python3
"""Draws the game's pixel art from the sheet tables in scripts/sheets/ and writes,
for every texture, the PNG with its settings file (.qmeta) and atlas file (.qmap)
into Resource/Textures/<table>/.

    scripts/generate_art.py           write the files
    scripts/generate_art.py --check   exit 1 if any of them is out of date

A table (one per character or group, tab-separated) lists textures, each followed
by its sprite sheets: name, section, columns, rows, loop, start, end, motion. A
texture holds its sheets one below the other; sheet i is atlas section i, whose
rectangle is the sheet's first cell, and the grid of columns x rows cells extends
from it. The same tables feed the scene and prefab generators, so a sheet's name,
section and frame range are read from one place.

Everything is drawn with integer pixel arithmetic on small cells and compressed
with zlib at a fixed level: the same bytes on every run.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TABLES = os.path.join(ROOT, "scripts", "sheets")
OUT = os.path.join(ROOT, "Resource", "Textures")

# The PNG reader's own formats (GL_SRGB_ALPHA, GL_RGBA): what a texture gets anyway.
INTERNAL_FORMAT = 35906
PIXEL_FORMAT = 6408


class Sheet:
    def __init__(self, fields):
        self.name = fields[0]
        self.section, self.columns, self.rows, self.loop, self.start, self.end = (int(v) for v in fields[1:7])
        self.motion = fields[7]

    def frames(self):
        """Frames the sheet shows: start to end - 1 looping, start to end stopping."""
        return self.end - self.start + (0 if self.loop else 1)


class TextureSpec:
    def __init__(self, fields):
        self.file = fields[1]
        self.cell_w, self.cell_h = int(fields[2]), int(fields[3])
        self.drawing = fields[4]
        self.colours = [tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in fields[5].split(",")]
        self.sheets = []


def read_table(path):
    textures = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "texture":
                textures.append(TextureSpec(fields))
            elif len(fields) == 8 and textures:
                textures[-1].sheets.append(Sheet(fields))
            else:
                raise SystemExit("%s:%d: not a texture or sheet line" % (path, number))
    for texture in textures:
        for i, sheet in enumerate(texture.sheets):
            if sheet.section != i:
                raise SystemExit("%s: %s: sheet %s must be section %d" % (path, texture.file, sheet.name, i))
            if sheet.frames() < 1 or sheet.start + sheet.frames() > sheet.columns * sheet.rows:
                raise SystemExit("%s: %s: sheet %s does not fit its grid" % (path, texture.file, sheet.name))
    return textures


def all_tables():
    return [(name[:-4], read_table(os.path.join(TABLES, name))) for name in sorted(os.listdir(TABLES))
            if name.endswith(".tsv")]


# ---------------------------------------------------------------------------
# Drawing: an RGBA canvas with a few filled shapes, composited "over".


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            i = (y * self.width + x) * 4
            a = alpha / 255.0
            old_a = self.pixels[i + 3] / 255.0
            out_a = a + old_a * (1.0 - a)
            for k in range(3):
                mixed = colour[k] * a + self.pixels[i + k] * old_a * (1.0 - a)
                self.pixels[i + k] = int(round(mixed / out_a)) if out_a > 0 else 0
            self.pixels[i + 3] = int(round(out_a * 255))

    def rect(self, x0, y0, x1, y1, colour, alpha=255):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=255):
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(x, y, colour, alpha)

    def line(self, x0, y0, x1, y1, colour, width=1.0, alpha=255):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2 + 0.3, width / 2 + 0.3, colour, alpha)

    def png(self):
        rows = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            rows.append(0)
            rows += self.pixels[y * stride:(y + 1) * stride]
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
            chunk(b"IEND", b"")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour)


class Cell:
    """Draws into one cell of the canvas with coordinates relative to the cell."""

    def __init__(self, canvas, x, y, w, h):
        self.c, self.x, self.y, self.w, self.h = canvas, x, y, w, h

    def rect(self, x0, y0, x1, y1, colour, alpha=255):
        x0, x1 = max(0, x0), min(self.w, x1)
        y0, y1 = max(0, y0), min(self.h, y1)
        self.c.rect(self.x + x0, self.y + y0, self.x + x1, self.y + y1, colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=255):
        # Clipped to the cell so that nothing spills into a neighbour.
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if 0 <= x < self.w and 0 <= y < self.h and rx > 0 and ry > 0:
                    dx = (x + 0.5 - cx) / rx
                    dy = (y + 0.5 - cy) / ry
                    if dx * dx + dy * dy <= 1.0:
                        self.c.put(self.x + x, self.y + y, colour, alpha)

    def line(self, x0, y0, x1, y1, colour, width=1.0, alpha=255):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2 + 0.3, width / 2 + 0.3, colour, alpha)


# Motions give each frame a pose: t runs from 0 to 1 over the sheet.
def pose(motion, t):
    wave = math.sin(2 * math.pi * t)
    p = {"bob": 0.0, "lean": 0.0, "limb": 0.0, "arc": -1.0, "squash": 1.0, "flash": 0.0, "fade": 1.0,
         "mouth": 0.0, "spin": 0.0, "glow": 0.0}
    if motion in ("idle", "pulse"):
        p["bob"] = wave * 0.04
        p["glow"] = 0.5 + 0.5 * wave
    elif motion == "run":
        p["bob"] = abs(wave) * -0.05
        p["lean"] = 0.12
        p["limb"] = wave
    elif motion == "fly":
        p["bob"] = wave * 0.06
        p["limb"] = math.cos(2 * math.pi * t)
    elif motion == "jump":
        p["squash"] = 0.85 + 0.3 * t
        p["bob"] = -0.1 * t
    elif motion == "fall":
        p["squash"] = 1.1
        p["limb"] = 0.5 * wave
    elif motion == "land":
        p["squash"] = 0.75 + 0.25 * t
    elif motion in ("attack", "sweep", "slam"):
        p["arc"] = t
        p["lean"] = 0.15 * math.sin(math.pi * t)
    elif motion == "charge":
        p["squash"] = 1.0 - 0.2 * t
        p["lean"] = -0.15 * t
        p["flash"] = 0.5 * t
    elif motion in ("bite", "breath"):
        p["mouth"] = math.sin(math.pi * t)
        p["lean"] = 0.1 * math.sin(math.pi * t)
    elif motion == "spit":
        p["mouth"] = min(1.0, 2.5 * t) if t < 0.9 else (1.0 - t) * 10
        p["squash"] = 1.0 + 0.15 * math.sin(math.pi * t)
    elif motion == "hurt":
        p["flash"] = 1.0 - t
        p["lean"] = -0.15
    elif motion == "death":
        p["fade"] = 1.0 - 0.85 * t
        p["squash"] = 1.0 - 0.5 * t
    elif motion == "roll":
        p["spin"] = t
        p["squash"] = 0.7
    elif motion == "cast":
        p["glow"] = math.sin(math.pi * t)
        p["arc"] = t
    elif motion == "cheer":
        p["bob"] = -0.08 * math.sin(math.pi * t)
        p["limb"] = -1.0
    elif motion in ("glow", "spin", "pop", "burn", "shatter"):
        p["glow"] = t
        p["spin"] = t
    return p


def draw_creature(cell, spec, sheet, t, kind):
    body, accent, detail = spec.colours
    p = pose(sheet.motion, t)
    w, h = cell.w, cell.h
    cx = w * (0.5 + p["lean"] * 0.4)
    ground = h * 0.95
    squash = p["squash"]
    if p["flash"] > 0:
        body = tuple(int(c + (255 - c) * 0.6 * p["flash"]) for c in body)
    alpha = int(255 * p["fade"])
    if kind == "bat":
        cy = h * (0.45 + p["bob"])
        span = w * 0.45
        lift = p["limb"] * h * 0.2
        for side in (-1, 1):
            cell.line(cx, cy, cx + side * span, cy - lift, shade(body, 0.8), 3.0, alpha)
            cell.line(cx + side * span, cy - lift, cx + side * span * 0.6, cy + h * 0.1, shade(body, 0.7), 2.0, alpha)
        cell.ellipse(cx, cy, w * 0.16, h * 0.18, body, alpha)
        cell.ellipse(cx - w * 0.06, cy - h * 0.2, w * 0.05, h * 0.08, body, alpha)
        cell.ellipse(cx + w * 0.06, cy - h * 0.2, w * 0.05, h * 0.08, body, alpha)
        cell.ellipse(cx + w * 0.06, cy - h * 0.03, w * 0.04, h * 0.04, detail, alpha)
        if p["mouth"] > 0.1 or sheet.motion == "bite":
            cell.ellipse(cx + w * 0.1, cy + h * 0.08, w * 0.06, h * 0.06 * max(p["mouth"], 0.3), (250, 250, 250), alpha)
        return
    if kind == "worm":
        segments = 5
        for k in range(segments):
            f = k / (segments - 1)
            sx = w * (0.15 + 0.6 * f) + math.sin(2 * math.pi * (t + f)) * w * 0.03
            sy = ground - h * (0.2 + 0.45 * f * squash) + p["bob"] * h
            r = h * (0.2 - 0.04 * f)
            cell.ellipse(sx, sy, r * 1.1, r, shade(body, 0.8 + 0.2 * f), alpha)
        hx, hy = w * 0.78, ground - h * (0.62 * squash) + p["bob"] * h
        cell.ellipse(hx, hy, h * 0.2, h * 0.18, accent, alpha)
        cell.ellipse(hx + h * 0.05, hy - h * 0.06, h * 0.04, h * 0.04, (20, 10, 20), alpha)
        mouth = p["mouth"]
        if mouth > 0.05:
            cell.ellipse(hx + h * 0.14, hy + h * 0.05, h * 0.1, h * 0.12 * mouth, (40, 0, 20), alpha)
        if sheet.motion == "spit" and 0.6 < t < 0.98:
            d = (t - 0.6) / 0.38
            cell.ellipse(hx + h * 0.2 + d * w * 0.2, hy, h * 0.07, h * 0.07, detail, alpha)
        return
    # Upright figures: hero, goblin, beast, lizard.
    # "demo" is the hero shown on the tutorial's board, a little smaller so that
    # its head stays inside the cell in the jump's stretch as in every other frame.
    scale = {"hero": 1.0, "demo": 0.85, "goblin": 0.9, "beast": 1.1, "lizard": 1.2}[kind]
    if p["spin"] > 0 and sheet.motion == "roll":
        angle = 2 * math.pi * p["spin"]
        cy = ground - h * 0.3
        cell.ellipse(w * 0.5, cy, w * 0.28, h * 0.28, body, alpha)
        cell.ellipse(w * 0.5 + math.cos(angle) * w * 0.15, cy + math.sin(angle) * h * 0.15, w * 0.08, h * 0.08,
                     accent, alpha)
        return
    body_h = h * 0.42 * squash * scale
    body_w = w * (0.22 if kind != "beast" else 0.34) * scale
    by = ground - h * 0.18 - body_h / 2 + p["bob"] * h
    leg = p["limb"] * w * 0.1
    for side, swing in ((-1, leg), (1, -leg)):
        cell.line(cx + side * body_w * 0.4, by + body_h * 0.4, cx + side * body_w * 0.4 + swing, ground,
                  shade(body, 0.7), 3.0, alpha)
    if kind == "lizard":
        cell.line(cx - body_w * 0.8, by + body_h * 0.3, cx - body_w * 2.0, by + body_h * 0.5 + p["bob"] * h,
                  shade(body, 0.85), 4.0, alpha)
    cell.ellipse(cx, by, body_w, body_h / 2, body, alpha)
    head_r = h * (0.13 if kind != "lizard" else 0.12) * scale
    hx = cx + body_w * (0.3 if kind != "lizard" else 1.0)
    hy = by - body_h / 2 - head_r * (0.6 if kind != "lizard" else -0.2)
    cell.ellipse(hx, hy, head_r * (1.0 if kind != "lizard" else 1.4), head_r, accent, alpha)
    cell.ellipse(hx + head_r * 0.4, hy - head_r * 0.2, max(1.0, head_r * 0.22), max(1.0, head_r * 0.22),
                 (20, 20, 30), alpha)
    if kind == "goblin":
        cell.line(hx - head_r, hy - head_r * 0.3, hx - head_r * 1.8, hy - head_r * 0.9, accent, 2.0, alpha)
    if kind in ("hero", "demo"):
        cell.rect(int(hx - head_r), int(hy - head_r * 1.1), int(hx + head_r), int(hy - head_r * 0.5), detail, alpha)
    arm = -1.0 if p["limb"] == -1.0 else 0.0
    if p["arc"] >= 0:
        angle = math.pi * (-0.6 + 1.2 * p["arc"])
        ax, ay = cx + body_w * 0.6, by - body_h * 0.1
        reach = w * 0.4
        tip = (ax + math.cos(angle) * reach, ay + math.sin(angle) * reach)
        cell.line(ax, ay, tip[0], tip[1], detail, 2.0, alpha)
        if sheet.motion in ("attack", "sweep", "slam"):
            for k in range(4):
                a = angle - 0.25 * (k + 1)
                cell.ellipse(ax + math.cos(a) * reach, ay + math.sin(a) * reach, 1.2, 1.2, (255, 255, 255),
                             int(alpha * (0.7 - 0.15 * k)))
    else:
        cell.line(cx + body_w * 0.5, by - body_h * 0.1, cx + body_w * 1.1, by + body_h * (0.3 + 0.6 * arm),
                  shade(accent, 0.9), 2.0, alpha)
    if p["glow"] > 0 and sheet.motion == "cast":
        cell.ellipse(cx + body_w * 1.3, by, w * 0.12 * p["glow"] + 1, h * 0.12 * p["glow"] + 1, detail, 200)
    if p["mouth"] > 0.05 and kind == "lizard":
        fx = hx + head_r * 1.4
        for k in range(5):
            d = k / 4.0
            cell.ellipse(fx + d * w * 0.25 * p["mouth"], hy + d * h * 0.05, 2 + 3 * d * p["mouth"],
                         2 + 2 * d * p["mouth"], detail, int(200 * (1 - 0.6 * d)))


def draw_thing(cell, spec, sheet, t, index):
    body, accent, detail = spec.colours
    w, h = cell.w, cell.h
    kind = spec.drawing
    motion = sheet.motion
    if kind == "solid":
        cell.rect(0, 0, w, h, body)
    elif kind in ("bar", "frame", "button", "slider", "panel", "hint"):
        inset = 1 if kind != "frame" else 0
        cell.rect(inset, inset, w - inset, h - inset, shade(body, 0.8) if kind == "frame" else body)
        if kind == "bar":
            cell.rect(inset, inset, w - inset, max(inset + 1, h // 3), accent)
            cell.rect(inset, h - inset - 1, w - inset, h - inset, detail, 160)
        elif kind == "frame":
            cell.rect(3, 3, w - 3, h - 3, (0, 0, 0), 255)
            cell.rect(4, 4, w - 4, h - 4, (0, 0, 0), 0)
        elif kind in ("button", "panel"):
            cell.rect(2, 2, w - 2, h - 2, accent)
            cell.rect(3, 3, w - 3, h - 3, body)
        elif kind == "slider":
            cell.rect(2, h // 2 - 1, w - 2, h // 2 + 1, accent)
            cell.ellipse(w * 0.5, h * 0.5, h * 0.4, h * 0.4, detail)
        elif kind == "hint":
            for k in range(6):
                cell.rect(4 + k * 10, h // 2 - 2, 10 + k * 10, h // 2 + 2, accent)
    elif kind in ("ring", "glow", "shadow"):
        for y in range(h):
            for x in range(w):
                dx = (x + 0.5 - w / 2) / (w / 2)
                dy = (y + 0.5 - h / 2) / (h / 2)
                d = math.sqrt(dx * dx + dy * dy)
                if kind == "ring":
                    a = max(0.0, 1.0 - abs(d - 0.8) / 0.15)
                elif kind == "glow":
                    a = max(0.0, 1.0 - d) ** 2
                else:
                    a = max(0.0, 1.0 - d) * (0.55 + 0.1 * math.sin(2 * math.pi * t) if motion == "pulse" else 0.6)
                if a > 0:
                    cell.c.put(cell.x + x, cell.y + y, body, int(round(255 * min(1.0, a))))
    elif kind == "vignette":
        for y in range(h):
            for x in range(w):
                dx = (x + 0.5 - w / 2) / (w / 2)
                dy = (y + 0.5 - h / 2) / (h / 2)
                a = min(1.0, max(0.0, (dx * dx + dy * dy) ** 0.5 - 0.6) * 2.0)
                if a > 0:
                    cell.c.put(cell.x + x, cell.y + y, body, int(round(200 * a)))
    elif kind == "icon":
        cell.ellipse(w / 2, h / 2, w * 0.45, h * 0.45, shade(body, 0.6))
        cell.ellipse(w / 2, h / 2, w * 0.38, h * 0.38, body)
        if motion == "force":
            cell.line(w * 0.3, h * 0.7, w * 0.7, h * 0.3, detail, 3.0)
            cell.line(w * 0.5, h * 0.3, w * 0.7, h * 0.3, detail, 3.0)
            cell.line(w * 0.7, h * 0.3, w * 0.7, h * 0.5, detail, 3.0)
        else:
            cell.rect(int(w * 0.3), int(h * 0.55), int(w * 0.7), int(h * 0.72), detail)
            cell.rect(int(w * 0.4), int(h * 0.3), int(w * 0.6), int(h * 0.55), accent)
    elif kind == "exclaim":
        grow = min(1.0, 0.4 + t * 1.2)
        cell.rect(int(w * 0.35), int(h * (0.5 - 0.4 * grow)), int(w * 0.65), int(h * 0.7), body)
        cell.rect(int(w * 0.35), int(h * 0.8), int(w * 0.65), int(h * 0.95), body)
        cell.rect(int(w * 0.42), int(h * (0.5 - 0.35 * grow)), int(w * 0.58), int(h * 0.6), accent)
    elif kind == "horn":
        s = 1.0 + 0.1 * math.sin(2 * math.pi * t)
        cell.ellipse(w / 2, h / 2, w * 0.35 * s, h * 0.35 * s, body)
        cell.line(w * 0.3, h * 0.65, w * 0.72, h * 0.32, accent, 4.0)
        cell.ellipse(w * 0.72, h * 0.32, w * 0.1, h * 0.12, detail)
    elif kind == "slash":
        angle = math.pi * (-0.8 + 1.0 * t)
        for k in range(8):
            a = angle - 0.12 * k
            cell.ellipse(w / 2 + math.cos(a) * w * 0.38, h / 2 + math.sin(a) * h * 0.38, 2.2 - 0.2 * k, 2.2 - 0.2 * k,
                         body, int(255 * (1 - k / 8.0)))
    elif kind == "arrow":
        s = 0.8 + 0.2 * math.sin(2 * math.pi * t)
        for y in range(h):
            span = int((h / 2 - abs(y + 0.5 - h / 2)) * s)
            cell.rect(2, y, 2 + span, y + 1, body)
    elif kind == "logo":
        cell.rect(0, 0, w, h, detail)
        cell.ellipse(w * 0.25, h * 0.5, h * 0.32, h * 0.32, body)
        cell.ellipse(w * 0.25, h * 0.5, h * 0.2, h * 0.2, accent)
        for k in range(5):
            cell.rect(int(w * 0.45) + k * int(w * 0.1), int(h * 0.38), int(w * 0.45) + k * int(w * 0.1) + int(w * 0.07),
                      int(h * 0.62), body)
    elif kind in ("ice", "pillar", "icicle", "rock", "wall", "totem", "slab", "rune", "portal", "stars", "vines",
                  "grass", "shard", "key", "tile", "backdrop"):
        draw_prop(cell, spec, sheet, t, index)
    else:
        draw_creature(cell, spec, sheet, t, kind)


def draw_prop(cell, spec, sheet, t, index):
    body, accent, detail = spec.colours
    w, h = cell.w, cell.h
    kind, motion = spec.drawing, sheet.motion
    if kind == "ice":
        if motion == "shatter":
            for k in range(6):
                a = 2 * math.pi * k / 6
                d = t * w * 0.45
                cell.ellipse(w / 2 + math.cos(a) * d, h / 2 + math.sin(a) * d, w * 0.12 * (1 - t) + 1, h * 0.12 * (1 - t) + 1,
                             accent, int(230 * (1 - t)))
            return
        cell.rect(3, 3, w - 3, h - 3, body, 210)
        cell.rect(6, 6, w // 2, h // 2, accent, 200)
        cracks = int(motion[-1]) if motion.startswith("crack") else 0
        for k in range(cracks * 2):
            x0 = w * (0.2 + 0.3 * (k % 3))
            cell.line(x0, h * 0.1, x0 + w * 0.15 * (1 if k % 2 else -1), h * 0.9, detail, 1.0)
        if spec.file.startswith("Fish"):
            cell.ellipse(w / 2, h / 2, w * 0.2, h * 0.12, (220, 130, 60), 200)
    elif kind in ("pillar", "wall", "totem", "slab"):
        cell.rect(2, 0, w - 2, h, body)
        for y in range(0, h, 12):
            cell.rect(2, y, w - 2, y + 1, detail)
        cell.rect(4, 0, 7, h, accent)
        if kind in ("wall", "totem"):
            glow = sheet.motion in ("glow", "death")
            g = 0.4 + 0.6 * t if glow else 0.3
            cell.ellipse(w / 2, h * 0.3, w * 0.2, w * 0.2, accent, int(255 * g))
            if motion == "death":
                cell.rect(0, int(h * (1 - t)), w, h, (0, 0, 0), 0)
                for y in range(int(h * (1 - t)), h):
                    for x in range(w):
                        i = ((cell.y + y) * cell.c.width + cell.x + x) * 4
                        cell.c.pixels[i + 3] = int(cell.c.pixels[i + 3] * 0.2)
    elif kind == "icicle":
        for y in range(h):
            span = int((w / 2) * (1 - y / h))
            cell.rect(w // 2 - span, y, w // 2 + span, y + 1, body if y % 6 else accent)
    elif kind == "rock":
        cell.ellipse(w / 2, h * 0.55, w * 0.45, h * 0.4, body)
        cell.ellipse(w * 0.4, h * 0.45, w * 0.2, h * 0.15, accent)
        cell.ellipse(w * 0.65, h * 0.7, w * 0.12, h * 0.08, detail)
    elif kind == "rune":
        cell.rect(2, 2, w - 2, h - 2, body)
        on = t if motion == "glow" else 0.0
        cell.line(w * 0.3, h * 0.25, w * 0.7, h * 0.75, accent, 2.0, int(80 + 175 * on))
        cell.line(w * 0.7, h * 0.25, w * 0.3, h * 0.75, accent, 2.0, int(80 + 175 * on))
    elif kind in ("portal", "stars"):
        if motion == "blank":
            return
        for k in range(5):
            a = 2 * math.pi * (k / 5.0 + t)
            r = w * (0.32 if kind == "stars" else 0.25 + 0.04 * k)
            cell.ellipse(w / 2 + math.cos(a) * r, h / 2 + math.sin(a) * r * (0.4 if kind == "stars" else 1.0),
                         2.5, 2.5, accent if k % 2 else body)
        if kind == "portal":
            cell.ellipse(w / 2, h / 2, w * 0.22, h * 0.3, body, 200)
    elif kind == "vines":
        burn = t if motion == "burn" else 0.0
        for k in range(3):
            x = w * (0.25 + 0.25 * k)
            for y in range(int(h * burn), h, 2):
                sway = math.sin(y * 0.3 + k) * 2
                c = (255, 120, 30) if y < h * burn + 4 and burn > 0 else (body if y % 8 else accent)
                cell.ellipse(x + sway, y, 2, 1.5, c)
    elif kind == "grass":
        for k in range(0, w, 3):
            tall = h * (0.5 + 0.4 * ((k * 7) % 5) / 5.0)
            cell.line(k + 1, h, k + 1 + ((k % 2) * 2 - 1), h - tall, body if k % 2 else accent, 1.5)
    elif kind == "shard":
        cell.line(w * 0.2, h * 0.8, w * 0.8, h * 0.2, body, 3.0)
        cell.line(w * 0.3, h * 0.7, w * 0.7, h * 0.3, accent, 1.0)
    elif kind == "key":
        cell.rect(1, 1, w - 1, h - 1, accent)
        cell.rect(2, 2, w - 2, h - 2, body)
        n = index + 1
        for k in range(n):
            cell.rect(4 + (k % 4) * 4, 6 + (k // 4) * 6, 6 + (k % 4) * 4, 10 + (k // 4) * 6, detail)
    elif kind == "tile":
        cell.rect(0, 0, w, h, body)
        for k in range(0, w * h, 37):
            cell.rect(k % w, (k * 3) % h, k % w + 2, (k * 3) % h + 1, shade(body, 1.2))
        if motion == "top":
            cell.rect(0, 0, w, h // 4, accent)
            for k in range(0, w, 4):
                cell.rect(k, h // 4, k + 2, h // 4 + 2, detail)
    elif kind == "backdrop":
        for y in range(h):
            f = y / (h - 1)
            cell.rect(0, y, w, y + 1, tuple(int(body[k] + (accent[k] - body[k]) * f) for k in range(3)))
        if motion == "hills":
            for x in range(w):
                top = int(h * (0.6 + 0.1 * math.sin(x * 0.08) + 0.05 * math.sin(x * 0.21)))
                cell.rect(x, top, x + 1, h, shade(body, 0.7))
        elif motion == "roofs":
            for k in range(8):
                x0 = k * 20 + 2
                top = int(h * (0.5 + 0.05 * (k % 3)))
                cell.rect(x0, top, x0 + 16, h, shade(body, 0.6))
                cell.rect(x0 + 6, top + 6, x0 + 10, top + 10, detail)
        elif motion == "stalactites":
            for k in range(12):
                x0 = k * 14 + 3
                length = int(h * (0.15 + 0.1 * (k % 4)))
                for y in range(length):
                    span = int(5 * (1 - y / length))
                    cell.rect(x0 - span, y, x0 + span, y + 1, detail)
        elif motion == "towers":
            for k in range(5):
                x0 = k * 34 + 6
                top = int(h * (0.35 + 0.08 * (k % 3)))
                cell.rect(x0, top, x0 + 14, h, shade(body, 0.6))
                cell.rect(x0 + 5, top + 8, x0 + 9, top + 14, detail)
        elif motion == "dusk":
            cell.ellipse(w * 0.7, h * 0.6, h * 0.18, h * 0.18, detail)
            cell.rect(0, int(h * 0.75), w, h, shade(body, 0.5))


def draw_texture(spec):
    width = max(s.columns for s in spec.sheets) * spec.cell_w
    height = sum(s.rows for s in spec.sheets) * spec.cell_h
    canvas = Canvas(width, height)
    top = 0
    for index, sheet in enumerate(spec.sheets):
        frames = sheet.frames()
        for f in range(frames):
            cell_index = sheet.start + f
            col, row = cell_index % sheet.columns, cell_index // sheet.columns
            cell = Cell(canvas, col * spec.cell_w, top + row * spec.cell_h, spec.cell_w, spec.cell_h)
            t = f / frames if sheet.loop else (f / (frames - 1) if frames > 1 else 0.0)
            draw_thing(cell, spec, sheet, t, index)
        top += sheet.rows * spec.cell_h
    return canvas


def number(value):
    """A float as the engine's writer prints it: six significant digits."""
    return "%g" % value


def atlas_text(spec, width, height):
    """The atlas file: one section per sheet, u0, v0, u1, v1, height, width each."""
    values = [str(len(spec.sheets))]
    top = 0
    for sheet in spec.sheets:
        u0, v0 = 0.0, top / height
        u1, v1 = spec.cell_w / width, (top + spec.cell_h) / height
        values += [number(v) for v in (u0, v0, u1, v1, v1 - v0, u1 - u0)]
        top += sheet.rows * spec.cell_h
    return "[START_ATLAS]\n" + "".join(v + "," for v in values) + "\n[END_ATLAS]\n"


def meta_text(spec):
    return '[START_TEX]\n"%s",0,0,%d,%d,\n[END_TEX]\n' % (spec.file, INTERNAL_FORMAT, PIXEL_FORMAT)


def outputs():
    files = {}
    for table, textures in all_tables():
        for spec in textures:
            canvas = draw_texture(spec)
            base = os.path.join("Resource", "Textures", table, spec.file)
            files[base] = canvas.png()
            files[base + ".qmeta"] = meta_text(spec).encode("ascii")
            files[base + ".qmap"] = atlas_text(spec, canvas.width, canvas.height).encode("ascii")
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
        print("out of date: %s (run scripts/generate_art.py)" % relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
