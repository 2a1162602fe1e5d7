#!/usr/bin/env python3
"""Draws the game's five short videos frame by frame and, once, encodes them with
ffmpeg into Resource/Video/ (VP8 in WebM, 160 x 90, 12 frames a second).

    scripts/generate_videos.py --encode   draw, encode with ffmpeg, update the manifest
    scripts/generate_videos.py --check    redraw the frames and compare them and the
                                          committed files with the manifest (no ffmpeg)

Encoders differ between versions, so the .webm files are made once and committed;
scripts/videos.sha256 records, per video, the hash of the drawn frames and of the
committed file. The check proves the committed files still come from these frames
without needing ffmpeg. The title loops: its last frame leads back into its first.
"""

import hashlib
import math
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "Resource", "Video")
MANIFEST = os.path.join(ROOT, "scripts", "videos.sha256")
WIDTH, HEIGHT, FPS = 160, 90, 12


class Frame:
    def __init__(self, colour=(0, 0, 0)):
        self.pixels = bytearray(bytes(colour) * (WIDTH * HEIGHT))

    def put(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            i = (y * WIDTH + x) * 3
            self.pixels[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(HEIGHT, int(y1))):
            for x in range(max(0, int(x0)), min(WIDTH, int(x1))):
                i = (y * WIDTH + x) * 3
                self.pixels[i:i + 3] = bytes(colour)

    def disc(self, cx, cy, r, colour):
        for y in range(max(0, int(cy - r)), min(HEIGHT, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(WIDTH, int(cx + r) + 1)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    i = (y * WIDTH + x) * 3
                    self.pixels[i:i + 3] = bytes(colour)

    def gradient(self, top, bottom):
        for y in range(HEIGHT):
            f = y / (HEIGHT - 1)
            self.rect(0, y, WIDTH, y + 1, mix(top, bottom, f))

    def darken(self, factor):
        self.pixels = bytearray(int(v * factor) for v in self.pixels)


def mix(a, b, f):
    return tuple(int(round(a[k] + (b[k] - a[k]) * f)) for k in range(3))


def hills(frame, colour, base, amplitude, shift):
    for x in range(WIDTH):
        top = int(base + amplitude * math.sin((x + shift) * 0.07) + amplitude * 0.5 * math.sin((x + shift) * 0.19))
        frame.rect(x, top, x + 1, HEIGHT, colour)


def figure(frame, x, ground, colour, step):
    """The hero's silhouette, walking with its legs at phase `step`."""
    frame.rect(x - 3, ground - 16, x + 3, ground - 6, colour)
    frame.disc(x, ground - 19, 3.5, colour)
    swing = int(3 * math.sin(step))
    frame.rect(x - 2 + swing, ground - 6, x, ground, colour)
    frame.rect(x + 1 - swing, ground - 6, x + 3 - swing, ground, colour)


def title(n):
    """The title: the name's blocks over drifting hills; periodic over n frames."""
    frames = []
    for i in range(n):
        t = i / n
        f = Frame()
        f.gradient((24, 16, 48), (120, 70, 110))
        for k in range(14):
            sx = (k * 37 + int(t * WIDTH)) % WIDTH
            f.put(sx, (k * 13) % 40, (255, 255, 220))
        hills(f, (50, 40, 80), 62, 5, t * 2 * math.pi / 0.07)
        hills(f, (30, 24, 50), 72, 4, -t * 2 * math.pi / 0.19 * 2)
        glow = 0.5 + 0.5 * math.sin(2 * math.pi * t)
        gold = mix((200, 150, 50), (255, 230, 140), glow)
        for k in range(8):
            f.rect(28 + k * 13, 26, 37 + k * 13, 44, gold)
        f.rect(28, 48, 132, 50, gold)
        frames.append(f)
    return frames


def intro(n):
    """Morning over the forest; the hero walks in from the left."""
    frames = []
    for i in range(n):
        t = i / (n - 1)
        f = Frame()
        f.gradient(mix((20, 20, 60), (120, 170, 220), t), mix((60, 40, 80), (240, 200, 150), t))
        f.disc(120, 60 - 30 * t, 9, (255, 220, 120))
        hills(f, (30, 70, 40), 66, 5, 0)
        figure(f, int(10 + 70 * t), 76, (20, 30, 30), i * 1.2)
        if i < 4:
            f.darken((i + 1) / 5.0)
        frames.append(f)
    return frames


def worm_intro(n):
    """The cave trembles and the worm rises from the ground."""
    frames = []
    for i in range(n):
        t = i / (n - 1)
        f = Frame((20, 16, 26))
        shake = int(2 * math.sin(i * 2.1)) if t > 0.2 else 0
        for k in range(12):
            x0 = k * 14 + 3 + shake
            for y in range(int(12 + 6 * (k % 3))):
                span = int(5 * (1 - y / (12 + 6 * (k % 3))))
                f.rect(x0 - span, y, x0 + span, y + 1, (70, 60, 90))
        f.rect(0, 72 + shake, WIDTH, HEIGHT, (50, 40, 60))
        rise = max(0.0, (t - 0.3) / 0.7)
        for s in range(6):
            y = 80 - rise * (10 + s * 9)
            f.disc(80 + 6 * math.sin(s + i * 0.4), y, 9 - s * 0.6, mix((110, 80, 130), (200, 150, 190), s / 5))
        if rise > 0.6:
            f.disc(84, 80 - rise * 55, 3, (255, 230, 120))
        frames.append(f)
    return frames


def salamander_intro(n):
    """Flames rise behind the Salamander, which rears and roars."""
    frames = []
    for i in range(n):
        t = i / (n - 1)
        f = Frame()
        f.gradient((40, 10, 10), (120, 40, 20))
        for k in range(16):
            h = 20 + 15 * math.sin(k * 1.7 + i * 0.9)
            f.rect(k * 10, HEIGHT - h, k * 10 + 8, HEIGHT, mix((200, 60, 20), (255, 170, 40), (k % 3) / 2))
        rear = math.sin(math.pi * min(1.0, t * 1.5))
        body = (60, 15, 10)
        f.rect(40, 55 - 10 * rear, 110, 75, body)
        f.disc(115, 50 - 18 * rear, 10, body)
        f.rect(20, 62, 45, 68, body)
        if t > 0.5:
            f.disc(122, 46 - 18 * rear, 2, (255, 240, 120))
        frames.append(f)
    return frames


def ending(n):
    """Dusk: the hero walks away toward the horizon and the picture fades out."""
    frames = []
    for i in range(n):
        t = i / (n - 1)
        f = Frame()
        f.gradient((40, 30, 70), (240, 160, 110))
        f.disc(80, 62, 12, (255, 210, 130))
        hills(f, (40, 30, 50), 68, 3, 40)
        figure(f, int(60 + 40 * t), 80, (20, 15, 25), i * 1.2)
        if t > 0.7:
            f.darken(1.0 - (t - 0.7) / 0.3)
        frames.append(f)
    return frames


VIDEOS = [
    ("Title.webm", title, 24),
    ("Intro.webm", intro, 36),
    ("WormIntro.webm", worm_intro, 30),
    ("SalamanderIntro.webm", salamander_intro, 30),
    ("Ending.webm", ending, 36),
]


def frames_of(drawer, count):
    return b"".join(bytes(f.pixels) for f in drawer(count))


def sha(data):
    return hashlib.sha256(data).hexdigest()


def encode(name, raw):
    path = os.path.join(OUT, name)
    os.makedirs(OUT, exist_ok=True)
    command = ["ffmpeg", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24",
               "-s", "%dx%d" % (WIDTH, HEIGHT), "-r", str(FPS), "-i", "-",
               "-c:v", "libvpx", "-b:v", "300k", "-auto-alt-ref", "0", "-g", "12", "-pix_fmt", "yuv420p",
               "-an", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1", path]
    subprocess.run(command, input=raw, check=True)
    return open(path, "rb").read()


def read_manifest():
    entries = {}
    if os.path.exists(MANIFEST):
        for line in open(MANIFEST):
            parts = line.split()
            if len(parts) == 3:
                entries[parts[0]] = (parts[1], parts[2])
    return entries


def main():
    args = sys.argv[1:]
    if "--encode" in args:
        lines = []
        for name, drawer, count in VIDEOS:
            raw = frames_of(drawer, count)
            data = encode(name, raw)
            lines.append("%s %s %s\n" % (name, sha(raw), sha(data)))
            print("%s: %d frames, %d bytes" % (name, count, len(data)))
        with open(MANIFEST, "w") as out:
            out.writelines(lines)
        return 0
    if "--check" in args:
        manifest = read_manifest()
        stale = []
        for name, drawer, count in VIDEOS:
            path = os.path.join(OUT, name)
            entry = manifest.get(name)
            committed = open(path, "rb").read() if os.path.exists(path) else b""
            if entry is None or entry[0] != sha(frames_of(drawer, count)) or entry[1] != sha(committed):
                stale.append(name)
        for name in stale:
            print("out of date: Resource/Video/%s (run scripts/generate_videos.py --encode, needs ffmpeg)" % name)
        return 1 if stale else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
