#!/usr/bin/env python3
"""Writes the game's own sound effects and short music loops into Resource/Audio/.

Everything is synthesised (tones, sweeps, noise from a fixed generator), so the
output is the same on every run. 16-bit PCM mono at 44100 Hz, the rate the sound
code treats as a sound's natural speed. Effects last a fraction of a second and
music loops a few seconds, to keep the repository small. Run from anywhere:
    python3 scripts/generate_audio.py           write the files
    python3 scripts/generate_audio.py --check   exit 1 if any file is out of date
"""
import math
import os
import struct
import sys
import wave
import zlib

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


def wav_bytes(samples):
    """The WAV file of the samples, as the standard wave module writes it."""
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    data = bytearray()
    data += b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    data += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    data += b"data" + struct.pack("<I", len(frames)) + frames
    return bytes(data)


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
    """The menus' theme: a slow arpeggio over a bass line, eight bars of four chords
    twice over with its melody changing, every note shaped so none clicks."""
    return song(120, [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C4", "E4", "G4"), ("G3", "B3", "D4")],
                "sine", "sine", seed=seed_of("MenuTheme"), bars=16, peak=0.35)


# ---------------------------------------------------------------------------
# The game's sounds, built from a few shared pieces. Each piece returns a list of
# samples in [-1, 1]; mix() lays pieces over one another at offsets in seconds.


def seed_of(name):
    """A fixed noise seed per sound, so every sound has its own grain."""
    return zlib.crc32(name.encode("ascii"))


def mix(length, *parts, gain=1.0):
    """parts: (offset seconds, samples). Clipped softly at the end (gain 0: a
    plain sum, for music that is scaled afterwards)."""
    out = [0.0] * int(RATE * length)
    for offset, samples in parts:
        start = int(RATE * offset)
        for i, s in enumerate(samples):
            if start + i >= len(out):
                break
            out[start + i] += s
    if gain == 0.0:
        return out
    return [math.tanh(gain * s) for s in out]


def wave_of(shape, phase):
    if shape == "square":
        return 1.0 if math.sin(phase) >= 0.0 else -1.0
    if shape == "saw":
        return 2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0
    if shape == "triangle":
        return 2.0 * abs(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0) - 1.0
    return math.sin(phase)


def tone(length, f0, f1=None, shape="sine", volume=0.5, attack=0.005, release=0.05, vibrato=0.0):
    """A tone gliding exponentially from f0 to f1 Hz."""
    f1 = f0 if f1 is None else f1
    n = int(RATE * length)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        frequency = f0 * ((f1 / f0) ** (t / length))
        if vibrato:
            frequency *= 1.0 + 0.02 * math.sin(2 * math.pi * vibrato * t)
        phase += 2 * math.pi * frequency / RATE
        out.append(volume * envelope(t, length, attack, release) * wave_of(shape, phase))
    return out


def noise(length, seed, smooth=0.3, decay=10.0, volume=0.5, attack=0.002):
    """Filtered noise dying away at `decay` per second; smooth near 1 is bright."""
    n = int(RATE * length)
    source = Noise(seed)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        low += smooth * (source.next() - low)
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(volume * rise * math.exp(-t * decay) * low * 2.0)
    return out


def rumble(length, seed, volume=0.5, rate=4.0):
    """A low grinding drone: dark noise with a slow swell."""
    n = int(RATE * length)
    source = Noise(seed)
    out = []
    low = 0.0
    lower = 0.0
    for i in range(n):
        t = i / RATE
        low += 0.05 * (source.next() - low)
        lower += 0.3 * (low - lower)
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * rate * t)
        out.append(volume * envelope(t, length, 0.05, 0.15) * swell * lower * 6.0)
    return out


def step(seed, volume=0.5):
    return mix(0.09, (0.0, noise(0.09, seed, 0.5, 45.0, volume)), (0.0, tone(0.06, 140, 90, volume=volume * 0.5)))


def swing(seed, volume=0.5, length=0.18, bright=0.6):
    """A blade through the air: a noise sweep that swells and dies."""
    n = int(RATE * length)
    source = Noise(seed)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        k = 0.05 + bright * (t / length)
        low += k * (source.next() - low)
        out.append(volume * math.sin(math.pi * t / length) ** 2 * low * 2.5)
    return out


def impact(seed, thump=70.0, volume=0.6, length=0.25, crack=0.6):
    return mix(length, (0.0, noise(length, seed, crack, 22.0, volume)), (0.0, tone(length, thump * 1.6, thump, volume=volume, release=length * 0.8)))


def shatter(seed, length=0.6, volume=0.5):
    """Ice or stone breaking: a crack, then bright tinkling fragments."""
    parts = [(0.0, noise(length, seed, 0.9, 8.0, volume))]
    source = Noise(seed ^ 0x5A5A)
    for k in range(10):
        at = (k / 10.0) * length * 0.7 + 0.02 * (source.next() + 1.0)
        frequency = 1800.0 + 1400.0 * (source.next() + 1.0)
        parts.append((at, tone(0.08, frequency, frequency * 0.9, volume=volume * 0.25, release=0.07)))
    return mix(length, *parts)


def roar(seed, f0, f1, length, volume=0.6):
    growl = tone(length, f0, f1, "saw", volume * 0.6, 0.05, length * 0.4, vibrato=23.0)
    breath = noise(length, seed, 0.15, 1.5, volume * 0.5, 0.05)
    return mix(length, (0.0, growl), (0.0, breath), gain=1.4)


def chime(notes, spacing, volume=0.35, ring=0.6):
    length = spacing * len(notes) + ring
    return mix(length, *[(k * spacing, mix(ring, (0.0, tone(ring, f, volume=volume, release=ring * 0.9)),
                                            (0.0, tone(ring, f * 2, volume=volume * 0.3, release=ring * 0.7))))
                         for k, f in enumerate(notes)])


NOTE = {"A2": 110.0, "C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.0, "A3": 220.0,
        "B3": 246.94, "C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0,
        "B4": 493.88, "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99}


def seam_fade(samples, seconds=0.01):
    """The loop's first and last samples brought to silence: the sound system
    restarts a finished loop a frame later, so both ends meet silence."""
    n = min(len(samples) // 2, int(RATE * seconds))
    for i in range(n):
        w = i / n
        samples[i] *= w
        samples[-1 - i] *= w
    return samples


def normalised(samples, peak):
    """The samples scaled so that their loudest one is `peak`."""
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


MOTIFS = [(0, 1, 2, 1), (0, 2, 1, 0), (2, 1, 0, 1), (0, 0, 2, 2), (1, 2, 0, 2), (2, 0, 1, 0)]


def song(bpm, chords, melody_shape="triangle", bass_shape="sine", pulse=2, drums=False, seed=1, bars=8, peak=0.4):
    """A music loop of `bars` bars of four beats, one chord a bar taken round the
    progression. Over the bass (root, then fifth) an arpeggio, and from the second
    pass on a melody line whose motif changes bar by bar (from a fixed generator),
    so that the loop does not drone; the drums fill every fourth bar. Every note
    rises and dies inside its own span, nothing spills past the end, and the ends
    fade to silence: the seam does not click."""
    beat = 60.0 / bpm
    bar = 4 * beat
    length = bar * bars
    chooser = Noise(seed)
    parts = []
    step_len = beat / pulse
    for b in range(bars):
        chord = chords[b % len(chords)]
        freqs = [NOTE[n] for n in chord]
        start = bar * b
        bass = freqs[0] / 2
        parts.append((start, tone(2 * beat, bass, shape=bass_shape, volume=0.22, attack=0.02, release=0.15)))
        parts.append((start + 2 * beat, tone(2 * beat, bass * 1.5 if b % 2 else bass, shape=bass_shape,
                                             volume=0.2, attack=0.02, release=0.15)))
        # The arpeggio climbs in the first pass and falls in the second.
        rising = (b // len(chords)) % 2 == 0
        for k in range(4 * pulse):
            index = k % len(freqs) if rising else (len(freqs) - 1 - k % len(freqs))
            f = freqs[index] * (2 if k % 4 == 3 else 1)
            parts.append((start + k * step_len, tone(step_len, f, shape=melody_shape, volume=0.1,
                                                     attack=0.006, release=step_len * 0.6)))
        if b >= len(chords):
            motif = MOTIFS[int((chooser.next() + 1.0) * 0.5 * len(MOTIFS)) % len(MOTIFS)]
            for k, index in enumerate(motif):
                f = freqs[index] * 2
                parts.append((start + k * beat, tone(beat, f, shape="sine", volume=0.12, attack=0.02,
                                                     release=beat * 0.7, vibrato=5.0)))
        if drums:
            for k in range(4):
                parts.append((start + k * beat, impact(seed + 17 * b + k, 55.0, 0.25, min(beat, 0.2), 0.3)))
            if b % 4 == 3:
                for k in range(4):
                    at = start + 3 * beat + k * beat / 4
                    parts.append((at, noise(min(beat / 4, 0.1), seed + 101 * b + k, 0.7, 40.0, 0.12)))
    return seam_fade(normalised(mix(length, *parts, gain=0.0), peak))


def loop(bpm, chords, melody_shape="triangle", bass_shape="sine", pulse=2, drums=False, seed=1, volume=1.0,
         seconds=18.0):
    """A level's or a fight's music: a song of about `seconds` (a whole number of
    bars), its loudest sample at 0.35 x volume, leaving room for the effects."""
    bars = max(4, int(round(seconds / (4 * 60.0 / bpm))))
    bars += (-bars) % len(chords)
    return song(bpm, chords, melody_shape, bass_shape, pulse, drums, seed, bars, 0.35 * volume)


def intro_wind(seed, length=12.5):
    """Under the introduction's video: gusts of wind sweeping past over a low
    swelling chord, rising from silence and dying back into it."""
    n = int(RATE * length)
    source = Noise(seed)
    gusts = Noise(seed ^ 0x77)
    # Gust centres and widths in seconds, from the fixed generator.
    centres = [1.0 + 1.6 * k + 0.5 * gusts.next() for k in range(7)]
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        swell = sum(math.exp(-((t - c) / 0.7) ** 2) for c in centres)
        k = 0.02 + 0.25 * min(1.0, swell)
        low += k * (source.next() - low)
        out.append(0.5 * swell * low * 2.0)
    pad = [0.0] * n
    for f in (NOTE["A2"], NOTE["E3"], NOTE["A3"], NOTE["C4"]):
        for i, v in enumerate(tone(length, f, shape="sine", volume=0.06, attack=3.0, release=4.0, vibrato=0.3)):
            pad[i] += v
    mixed = [a + b for a, b in zip(out, pad)]
    return seam_fade(normalised([v * envelope(i / RATE, length, 1.0, 2.0) for i, v in enumerate(mixed)], 0.5), 0.05)


def game_sounds():
    """Every sound the game names, and the clips its scenes set. Name: samples."""
    s = seed_of
    sounds = {}
    # The hero (steps, attacks, strikes, skills).
    sounds["KemuStepThree.wav"] = step(s("KemuStepThree"), 0.45)
    sounds["KemuStepFive.wav"] = step(s("KemuStepFive"), 0.4)
    sounds["Kemu_Jump.wav"] = mix(0.22, (0.0, tone(0.2, 300, 620, "triangle", 0.3)), (0.0, swing(s("Kemu_Jump"), 0.25, 0.2)))
    sounds["Kemu_Landing.wav"] = impact(s("Kemu_Landing"), 60.0, 0.5, 0.18, 0.4)
    sounds["Kemu_Attack1.wav"] = mix(0.25, (0.0, tone(0.16, 420, 300, "triangle", 0.3, release=0.1)), (0.0, swing(s("Kemu_Attack1"), 0.2)))
    sounds["Kemu_Attack2.wav"] = mix(0.25, (0.0, tone(0.16, 380, 260, "triangle", 0.3, release=0.1)), (0.0, swing(s("Kemu_Attack2"), 0.2)))
    sounds["Kemu_Attack3.wav"] = mix(0.3, (0.0, tone(0.22, 340, 200, "triangle", 0.32, release=0.12)), (0.0, swing(s("Kemu_Attack3"), 0.25, 0.25)))
    sounds["kemu_strike01.wav"] = swing(s("kemu_strike01"), 0.55, 0.16, 0.8)
    sounds["kemu_strike02.wav"] = swing(s("kemu_strike02"), 0.55, 0.18, 0.7)
    sounds["kemu_strike03.wav"] = swing(s("kemu_strike03"), 0.6, 0.22, 0.9)
    sounds["Kemu_Hit.wav"] = mix(0.3, (0.0, impact(s("Kemu_Hit"), 90.0, 0.5, 0.2)), (0.02, tone(0.2, 500, 250, "square", 0.15)))
    sounds["Kemu_NoMana.wav"] = mix(0.3, (0.0, tone(0.1, 220, shape="square", volume=0.2)), (0.14, tone(0.12, 165, shape="square", volume=0.2)))
    sounds["Kemu_Swap.wav"] = mix(0.3, (0.0, tone(0.12, 660, 990, volume=0.3)), (0.1, tone(0.18, 990, 1320, volume=0.25, release=0.15)))
    sounds["EnemyHit.wav"] = impact(s("EnemyHit"), 80.0, 0.6, 0.2, 0.7)
    sounds["ForceT1_Flame.wav"] = mix(0.6, (0.0, noise(0.6, s("ForceT1_Flame"), 0.25, 3.0, 0.5, 0.05)), (0.0, tone(0.5, 120, 80, "saw", 0.15)))
    sounds["ForceT2_Explosion.wav"] = mix(0.7, (0.0, noise(0.7, s("ForceT2_Explosion"), 0.2, 5.0, 0.7)), (0.0, tone(0.6, 90, 35, volume=0.6, release=0.5)), gain=1.3)
    sounds["FormT1_RiseOnly.wav"] = mix(0.45, (0.0, rumble(0.45, s("FormT1_RiseOnly"), 0.5, 6.0)), (0.0, tone(0.4, 60, 120, volume=0.3)))
    sounds["FormT2_FlingOnly.wav"] = mix(0.35, (0.0, swing(s("FormT2_FlingOnly"), 0.5, 0.3, 0.4)), (0.0, tone(0.3, 140, 90, volume=0.3)))
    sounds["FormT2_Formation.wav"] = mix(0.5, (0.0, rumble(0.5, s("FormT2_Formation"), 0.55, 8.0)), (0.1, impact(s("FormT2_Formation") ^ 1, 55.0, 0.4, 0.3, 0.3)))
    sounds["FormT2_Slam_01.wav"] = impact(s("FormT2_Slam_01"), 45.0, 0.8, 0.5, 0.35)
    sounds["FormT2_Slam.wav"] = impact(s("FormT2_Slam"), 40.0, 0.8, 0.55, 0.3)
    # Enemies.
    sounds["Bat_Flap.wav"] = mix(0.16, (0.0, noise(0.08, s("Bat_Flap"), 0.2, 30.0, 0.5)), (0.08, noise(0.08, s("Bat_Flap") ^ 3, 0.2, 30.0, 0.4)))
    sounds["goblin_flinch.wav"] = mix(0.25, (0.0, tone(0.2, 520, 300, "saw", 0.25, vibrato=30.0)), (0.0, noise(0.1, s("goblin_flinch"), 0.6, 30.0, 0.3)))
    sounds["goblin_rally.wav"] = mix(0.45, (0.0, tone(0.2, 330, 440, "saw", 0.22, vibrato=12.0)), (0.2, tone(0.25, 440, 550, "saw", 0.22, vibrato=12.0)))
    sounds["goblin_attack.wav"] = mix(0.3, (0.0, swing(s("goblin_attack"), 0.5, 0.2, 0.6)), (0.0, tone(0.15, 300, 200, "saw", 0.15)))
    sounds["Rock_Scrape.wav"] = rumble(0.5, s("Rock_Scrape"), 0.6, 11.0)
    sounds["DeathExplosion.wav"] = mix(0.6, (0.0, noise(0.6, s("DeathExplosion"), 0.3, 6.0, 0.6)), (0.0, tone(0.5, 110, 40, volume=0.5, release=0.4)), gain=1.2)
    # The Salamander.
    sounds["Salamander_Roar.wav"] = roar(s("Salamander_Roar"), 110, 70, 0.9)
    sounds["Salamander_intro.wav"] = mix(1.0, (0.0, roar(s("Salamander_intro"), 80, 140, 0.6, 0.5)), (0.5, impact(s("Salamander_intro") ^ 7, 50.0, 0.6, 0.45, 0.3)))
    sounds["Salamander_Death.wav"] = roar(s("Salamander_Death"), 150, 50, 1.0, 0.65)
    sounds["Salamander_Slash1.wav"] = mix(0.3, (0.0, swing(s("Salamander_Slash1"), 0.6, 0.25, 0.5)), (0.0, tone(0.2, 180, 110, "saw", 0.2)))
    sounds["Salamander_Slash2.wav"] = mix(0.3, (0.0, swing(s("Salamander_Slash2"), 0.6, 0.25, 0.6)), (0.0, tone(0.2, 200, 120, "saw", 0.2)))
    sounds["Salamander_Slash3.wav"] = mix(0.3, (0.0, swing(s("Salamander_Slash3"), 0.6, 0.25, 0.7)), (0.0, tone(0.2, 160, 100, "saw", 0.2)))
    sounds["Salamander_Stomp.wav"] = impact(s("Salamander_Stomp"), 38.0, 0.8, 0.4, 0.25)
    # The worm.
    sounds["SFX_WormGrowling.wav"] = roar(s("SFX_WormGrowling"), 70, 55, 0.8, 0.55)
    sounds["SFX_WormCharging.wav"] = mix(0.8, (0.0, rumble(0.8, s("SFX_WormCharging"), 0.6, 3.0)), (0.0, tone(0.8, 50, 100, "saw", 0.2)))
    sounds["SFX_WormCharging2.wav"] = mix(0.8, (0.0, rumble(0.8, s("SFX_WormCharging2"), 0.6, 5.0)), (0.0, tone(0.8, 60, 130, "saw", 0.2)))
    sounds["SFX_WormChomping.wav"] = mix(0.35, (0.0, impact(s("SFX_WormChomping"), 70.0, 0.6, 0.15, 0.8)), (0.17, impact(s("SFX_WormChomping") ^ 9, 65.0, 0.6, 0.15, 0.8)))
    sounds["SFX_WormPreChomp.wav"] = mix(0.4, (0.0, tone(0.35, 90, 180, "saw", 0.3, vibrato=18.0)), (0.0, noise(0.35, s("SFX_WormPreChomp"), 0.2, 3.0, 0.3, 0.05)))
    sounds["SFX_WormMovingBackground.wav"] = rumble(1.0, s("SFX_WormMovingBackground"), 0.5, 2.0)
    sounds["Worm_SlidingIn.wav"] = mix(0.6, (0.0, rumble(0.6, s("Worm_SlidingIn"), 0.5, 7.0)), (0.0, noise(0.6, s("Worm_SlidingIn") ^ 5, 0.1, 2.5, 0.3, 0.1)))
    sounds["WormBoss_SpitLower.wav"] = mix(0.4, (0.0, tone(0.3, 260, 120, "triangle", 0.35)), (0.05, noise(0.3, s("WormBoss_SpitLower"), 0.4, 9.0, 0.4)))
    # Props.
    sounds["SFX_IceBreakable.wav"] = shatter(s("SFX_IceBreakable"), 0.5, 0.45)
    sounds["SFX_IceBreakableTwo.wav"] = shatter(s("SFX_IceBreakableTwo"), 0.6, 0.5)
    sounds["SFX_CinematicPillarShatter.wav"] = mix(1.0, (0.0, impact(s("SFX_CinematicPillarShatter"), 40.0, 0.8, 0.6, 0.4)),
                                                   (0.05, shatter(s("SFX_CinematicPillarShatter") ^ 2, 0.9, 0.4)))
    # Interface.
    sounds["UI_Select.wav"] = tone(0.06, 880, 990, "triangle", 0.3, 0.003, 0.04)
    sounds["UI_Click.wav"] = mix(0.12, (0.0, tone(0.05, 1320, 1100, "square", 0.18, 0.002, 0.03)), (0.0, noise(0.03, s("UI_Click"), 0.8, 80.0, 0.3)))
    # Clips the scenes set: the tutorial's chime, the introductions' stings, the
    # stun icon, the level exits, checkpoints and runes.
    sounds["Tutorial_Chime.wav"] = chime([NOTE["C5"], NOTE["E5"], NOTE["G5"]], 0.08, 0.3, 0.4)
    sounds["BossIntro_Sting.wav"] = mix(0.9, (0.0, impact(s("BossIntro_Sting"), 45.0, 0.6, 0.5, 0.3)), (0.0, tone(0.9, NOTE["A2"], NOTE["A2"] * 0.94, "saw", 0.2, 0.01, 0.6)))
    sounds["Worm_Intro.wav"] = mix(1.0, (0.0, rumble(1.0, s("Worm_Intro"), 0.55, 1.5)), (0.4, roar(s("Worm_Intro") ^ 4, 60, 45, 0.6, 0.5)))
    sounds["Intro_Whoosh.wav"] = intro_wind(s("Intro_Whoosh"))
    sounds["SFX_Stun.wav"] = mix(0.5, *[(k * 0.1, tone(0.1, 1500 - 200 * k, volume=0.2, release=0.08)) for k in range(4)])
    sounds["SFX_LevelExit.wav"] = mix(0.5, (0.0, tone(0.45, 330, 880, "triangle", 0.25, 0.01, 0.2)), (0.0, swing(s("SFX_LevelExit"), 0.2, 0.45, 0.3)))
    sounds["SFX_Checkpoint.wav"] = chime([NOTE["G4"], NOTE["D5"]], 0.1, 0.3, 0.5)
    sounds["SFX_RuneActivate.wav"] = mix(0.6, (0.0, tone(0.6, 220, 440, "triangle", 0.25, 0.02, 0.3, vibrato=6.0)), (0.0, tone(0.6, 330, 660, volume=0.15, release=0.3)))
    # Music: short loops for the menu's sequel scenes, the levels and the fights.
    sounds["tutorialMusic.wav"] = loop(100, [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")],
                                       seed=s("tutorialMusic"))
    sounds["town_bgm.wav"] = loop(110, [("F3", "A3", "C4"), ("G3", "B3", "D4"), ("E3", "G3", "B3"), ("A3", "C4", "E4")],
                                  "sine", pulse=2, seed=s("town_bgm"))
    sounds["BGM_Forest.wav"] = loop(96, [("D4", "F4", "A4"), ("C4", "E4", "G4"), ("A3", "C4", "E4"), ("B3", "D4", "F4")],
                                    "triangle", seed=s("BGM_Forest"))
    sounds["BGM_Cave.wav"] = loop(80, [("A3", "C4", "E4"), ("E3", "G3", "B3"), ("F3", "A3", "C4"), ("E3", "G3", "B3")],
                                  "sine", "triangle", seed=s("BGM_Cave"))
    sounds["BGM_Castle.wav"] = loop(90, [("D3", "F3", "A3"), ("A2", "C3", "E3"), ("F3", "A3", "C4"), ("C3", "E3", "G3")],
                                    "square", seed=s("BGM_Castle"), volume=0.8)
    sounds["BGM_Worm.wav"] = loop(132, [("E3", "G3", "B3"), ("F3", "A3", "C4"), ("D3", "F3", "A3"), ("E3", "G3", "B3")],
                                  "saw", "saw", pulse=4, drums=True, seed=s("BGM_Worm"), volume=0.8)
    sounds["BGM_WormFinal.wav"] = loop(144, [("D3", "F3", "A3"), ("E3", "G3", "B3"), ("C3", "E3", "G3"), ("A2", "C3", "E3")],
                                       "saw", "square", pulse=4, drums=True, seed=s("BGM_WormFinal"), volume=0.8)
    sounds["BGM_Boss.wav"] = loop(140, [("A2", "C3", "E3"), ("G3", "B3", "D4"), ("F3", "A3", "C4"), ("E3", "G3", "B3")],
                                  "square", "saw", pulse=4, drums=True, seed=s("BGM_Boss"), volume=0.8)
    return sounds


def all_sounds():
    sounds = {"Blip.wav": blip(), "Jump.wav": jump(), "Hit.wav": hit(), "MenuTheme.wav": menu_theme()}
    sounds.update(game_sounds())
    return sounds


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, samples in all_sounds().items():
        path = os.path.join(ROOT, name)
        data = wav_bytes(samples)
        if check:
            current = open(path, "rb").read() if os.path.exists(path) else b""
            if current != data:
                stale.append(name)
            continue
        os.makedirs(ROOT, exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    for name in stale:
        print("out of date: Resource/Audio/%s (run scripts/generate_audio.py)" % name)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
