#!/usr/bin/env python3
"""Writes the game's own small sound effects and menu music into Resource/Audio/.

Everything is synthesised (tones, sweeps, noise from a fixed generator), so the
output is the same on every run. 16-bit PCM mono at 44100 Hz, the rate the sound
code treats as a sound's natural speed. Run from anywhere:
    python3 scripts/generate_audio.py
"""
import math
import os
import struct
import wave

RATE = 44100
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resource", "Audio"))


class Noise:
    """A small linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(t, length, attack, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def write(name, samples):
    path = os.path.join(ROOT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    print(f"{path}: {len(samples)} frames, {os.path.getsize(path)} bytes")


def blip():
    """A short bright beep for menu moves: 1320 Hz for 80 ms."""
    length = 0.08
    n = int(RATE * length)
    return [0.5 * envelope(i / RATE, length, 0.004, 0.04) * math.sin(2 * math.pi * 1320 * i / RATE) for i in range(n)]


def jump():
    """A rising square-ish sweep, 220 Hz to 880 Hz over 200 ms."""
    length = 0.2
    n = int(RATE * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        frequency = 220.0 * (4.0 ** (t / length))
        phase += 2 * math.pi * frequency / RATE
        tone = math.sin(phase) + 0.3 * math.sin(3 * phase)
        out.append(0.4 * envelope(t, length, 0.005, 0.08) * tone)
    return out


def hit():
    """A noise burst with a low thump under it, 150 ms, for blows landing."""
    length = 0.15
    n = int(RATE * length)
    noise = Noise(12345)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.2 * (noise.next() - low)  # one-pole low-pass: a duller crack
        decay = math.exp(-t * 30.0)
        thump = math.sin(2 * math.pi * 70.0 * t) * math.exp(-t * 18.0)
        out.append(0.6 * decay * low * 2.0 + 0.4 * thump)
    return out


def menu_theme():
    """A four-second loop: a slow arpeggio over a bass line, seamless at the seam."""
    bpm = 120.0
    beat = 60.0 / bpm
    length = 8 * beat  # two bars of 4/4
    n = int(RATE * length)
    # A minor, F major, C major, G major: one chord per half bar.
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (261.63, 329.63, 392.0), (196.0, 246.94, 293.66)]
    out = [0.0] * n
    step = beat / 2  # eighth notes
    for k in range(int(length / step)):
        chord = chords[int(k * step / (2 * beat)) % len(chords)]
        frequency = chord[k % 3] * 2
        start = int(k * step * RATE)
        for i in range(int(step * RATE)):
            t = i / RATE
            out[start + i] += 0.18 * math.exp(-t * 6.0) * math.sin(2 * math.pi * frequency * t)
    for c in range(len(chords)):
        root = chords[c][0] / 2
        start = int(c * 2 * beat * RATE)
        span = int(2 * beat * RATE)
        for i in range(span):
            t = i / RATE
            out[start + i] += 0.22 * envelope(t, 2 * beat, 0.01, 0.05) * math.sin(2 * math.pi * root * t)
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    write("Blip.wav", blip())
    write("Jump.wav", jump())
    write("Hit.wav", hit())
    write("MenuTheme.wav", menu_theme())


if __name__ == "__main__":
    main()
