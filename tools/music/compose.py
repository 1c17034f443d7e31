#!/usr/bin/env python3
"""Smokeline's driving music, written as MIDI and rendered to Ogg Vorbis.

Each track is a short loopable piece: a drum groove, a driving bass line, chords and a lead riff,
laid out in sections (intro, verse, drive, break, drive). Run from the repository root:

    python3 tools/music/compose.py            # writes build/music/MusicN.mid
    tools/music/render.sh                      # renders them to assets/Musics/MusicN.ogg
"""
import os
import random
import struct
import sys

PPQ = 480


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes)

    def note(self, tick, length, ch, pitch, vel):
        self.events.append((tick, 1, bytes([0x90 | ch, pitch, vel])))
        self.events.append((tick + max(1, length), 0, bytes([0x80 | ch, pitch, 0])))

    def program(self, ch, prog):
        self.events.append((0, -1, bytes([0xC0 | ch, prog])))

    def control(self, tick, ch, cc, val):
        self.events.append((tick, -1, bytes([0xB0 | ch, cc, val])))

    def tempo(self, bpm):
        us = int(60_000_000 / bpm)
        self.events.append((0, -2, b"\xff\x51\x03" + us.to_bytes(3, "big")))

    def encode(self):
        data = b""
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += vlq(tick - last) + ev
            last = tick
        data += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + data


def write_midi(path, tracks):
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    with open(path, "wb") as f:
        f.write(head + b"".join(t.encode() for t in tracks))


# Scale degrees (semitones) of natural minor and the chord roots by degree.
MINOR = [0, 2, 3, 5, 7, 8, 10]
BAR = PPQ * 4
S16 = PPQ // 4


def chord(root, degree):
    """Triad on a scale degree of the minor key, as MIDI pitches."""
    notes = []
    for step in (0, 2, 4):
        d = degree + step
        notes.append(root + MINOR[d % 7] + 12 * (d // 7))
    return notes


def drums(t, bar, style, fill):
    base = bar * BAR
    kick, snare, hat, ohat, crash, tom = 36, 38, 42, 46, 49, 45
    for s in range(16):
        at = base + s * S16
        if style == "four":
            if s % 4 == 0:
                t.note(at, S16, 9, kick, 118)
        else:  # broken beat
            if s in (0, 6, 10):
                t.note(at, S16, 9, kick, 116)
        if s in (4, 12):
            t.note(at, S16, 9, snare, 110)
        if s % 2 == 0:
            t.note(at, S16, 9, hat, 70 if s % 4 else 86)
        elif style == "four" and s % 4 == 2:
            t.note(at, S16, 9, ohat, 64)
    if fill:
        for i, s in enumerate(range(12, 16)):
            t.note(base + s * S16, S16, 9, tom - i * 2, 100)
            t.note(base + s * S16, S16, 9, snare, 90)


def bass(t, bar, root, degree, pattern):
    base = bar * BAR
    r = chord(root - 24, degree)[0]
    for s, offset in pattern:
        t.note(base + s * S16, S16 * 2 - 20, 1, r + offset, 104)


def pad(t, bar, root, degree):
    for p in chord(root, degree):
        t.note(bar * BAR, BAR - 10, 2, p, 62)


def lead(t, bar, root, degree, rng, motif):
    base = bar * BAR
    tones = chord(root + 12, degree)
    for s, length, idx in motif:
        pitch = tones[idx % 3] + (12 if idx >= 3 else 0)
        if rng.random() < 0.15:
            pitch += MINOR[(degree + 1) % 7] - MINOR[degree % 7]
        t.note(base + s * S16, length * S16 - 15, 3, pitch, 96)


SONGS = [
    # name, bpm, key root, progression (degrees), drum style, programs (bass, pad, lead), seed
    dict(bpm=128, root=57, prog=[0, 5, 2, 6], style="four", progs=(38, 89, 81), seed=11),
    dict(bpm=140, root=52, prog=[0, 6, 5, 6], style="broken", progs=(33, 50, 30), seed=23),
    dict(bpm=124, root=62, prog=[0, 3, 5, 4], style="four", progs=(39, 91, 84), seed=37),
    dict(bpm=150, root=55, prog=[0, 0, 5, 6], style="broken", progs=(34, 48, 29), seed=41),
]

BASS_LINES = [
    [(0, 0), (2, 0), (4, 12), (6, 0), (8, 0), (10, 7), (12, 12), (14, 10)],
    [(0, 0), (3, 0), (6, 0), (8, 12), (10, 0), (11, 7), (14, 0)],
]
MOTIFS = [
    [(0, 2, 0), (2, 1, 1), (3, 1, 2), (4, 2, 3), (8, 2, 2), (10, 2, 1), (12, 4, 0)],
    [(0, 1, 2), (1, 1, 3), (2, 2, 2), (6, 2, 1), (8, 1, 0), (9, 1, 1), (10, 2, 2), (14, 2, 4)],
    [(0, 3, 3), (3, 1, 2), (4, 4, 1), (10, 2, 2), (12, 2, 3), (14, 2, 4)],
]
# Sections: (bars, drums on, bass on, pad on, lead on)
FORM = [(4, False, False, True, False), (8, True, True, True, False), (8, True, True, True, True),
        (4, False, True, True, False), (8, True, True, True, True), (2, True, True, True, False)]


def compose(song, index):
    rng = random.Random(song["seed"])
    conductor, drum_t, bass_t, pad_t, lead_t = Track(), Track(), Track(), Track(), Track()
    conductor.tempo(song["bpm"])
    for ch, prog in zip((1, 2, 3), song["progs"]):
        (bass_t, pad_t, lead_t)[ch - 1].program(ch, prog)
    pad_t.control(0, 2, 7, 80)
    lead_t.control(0, 3, 7, 92)
    bass_line = BASS_LINES[index % len(BASS_LINES)]
    bar = 0
    for s_i, (bars, d_on, b_on, p_on, l_on) in enumerate(FORM):
        motif = MOTIFS[(index + s_i) % len(MOTIFS)]
        for b in range(bars):
            degree = song["prog"][b % len(song["prog"])]
            if d_on:
                drums(drum_t, bar, song["style"], fill=(b == bars - 1))
            if b_on:
                bass(bass_t, bar, song["root"], degree, bass_line)
            if p_on:
                pad(pad_t, bar, song["root"], degree)
            if l_on:
                lead(lead_t, bar, song["root"], degree, rng, motif)
            bar += 1
    # A closing chord so the track ends rather than stops.
    pad(pad_t, bar, song["root"], 0)
    drum_t.note(bar * BAR, BAR, 9, 49, 100)
    return [conductor, drum_t, bass_t, pad_t, lead_t]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "build/music"
    os.makedirs(out, exist_ok=True)
    for i, song in enumerate(SONGS):
        write_midi(os.path.join(out, f"Music{i}.mid"), compose(song, i))
        print(f"Music{i}.mid")


if __name__ == "__main__":
    main()
