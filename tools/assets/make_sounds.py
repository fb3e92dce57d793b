#!/usr/bin/python3
"""Synthesise the game's sounds with the standard library only.

  assets/sounds/ClickSE.wav  soft short pop (button press)
  assets/sounds/Hen.wav      bright rising chime (tier-up)
  assets/sounds/End.wav      short triumphant jingle (ending)
  assets/sounds/Scream.wav   comic cartoon yelp (tap on a scared visitor)
  assets/bgm5.mp3            cheerful 32 s loop (encoded with Debian's lame)

Everything is synthesised at 44100 Hz. The effects are then filtered below
10 kHz and written as 16-bit mono PCM at 22050 Hz: half the download, for less
than 0.1 % of their energy, which lay above 10 kHz. The music is rendered as
stereo WAV into tools/assets/out/ and encoded with `lame -V 9 --resample 22.05`
(stereo VBR at 22050 Hz: 250 KB where -V 7 at 32 kHz took 393 KB); every note's tail that
runs past the loop's end is folded back onto its start, so the loop has no
seam. Every note is faded in and out over a few milliseconds so none clicks.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOUNDS = os.path.join(ROOT, "assets", "sounds")
BGM = os.path.join(ROOT, "assets", "bgm5.mp3")
WORK = os.path.join(HERE, "out")

SR = 44100              # synthesis rate
EFFECT_SR = SR // 2     # the effects' files
TAU = 2 * math.pi


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def edge(i, n, fade_in, fade_out):
    """Fade factor that ramps up over fade_in samples and down over the
    last fade_out samples (raised-cosine, so no corners)."""
    g = 1.0
    if i < fade_in:
        g *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    if i >= n - fade_out:
        g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / fade_out)
    return g


def tone(freq, dur, partials=((1, 1.0),), decay=3.0, attack=0.004, release=0.01, vibrato=(0, 0),
         glide=None, amp=1.0):
    """One additive-synthesis note. partials: (ratio, level[, extra decay]).
    decay: exponential decay rate (1/s). glide: function t -> frequency
    multiplier. vibrato: (rate Hz, depth in semitones)."""
    n = int(dur * SR)
    fa, fr = max(1, int(attack * SR)), max(1, int(release * SR))
    out = [0.0] * n
    phases = [0.0] * len(partials)
    vr, vd = vibrato
    for i in range(n):
        t = i / SR
        f = freq
        if glide:
            f *= glide(t)
        if vd:
            f *= 2 ** (vd * math.sin(TAU * vr * t) / 12)
        s = 0.0
        for j, p in enumerate(partials):
            ratio, level = p[0], p[1]
            extra = p[2] if len(p) > 2 else 0.0
            phases[j] += TAU * f * ratio / SR
            s += level * math.exp(-extra * t) * math.sin(phases[j])
        out[i] = amp * s * math.exp(-decay * t) * edge(i, n, fa, fr)
    return out


def noise_burst(dur, decay, amp, seed, hp=True, lp=0.0):
    """Filtered white noise with an exponential decay (hats, claps, cymbal)."""
    r = random.Random(seed)
    n = int(dur * SR)
    out = [0.0] * n
    prev = 0.0
    low = 0.0
    fa, fr = int(0.001 * SR), int(0.005 * SR)
    for i in range(n):
        x = r.uniform(-1, 1)
        y = x - prev if hp else x        # first difference: a gentle high-pass
        prev = x
        if lp:
            low += lp * (y - low)        # one-pole low-pass
            y = low
        out[i] = amp * y * math.exp(-decay * i / SR) * edge(i, n, fa, fr)
    return out


def pluck(freq, dur, amp, seed, bright=0.5):
    """Karplus-Strong plucked string (ukulele-ish chord strums)."""
    r = random.Random(seed)
    period = max(2, int(SR / freq))
    buf = [r.uniform(-1, 1) for _ in range(period)]
    # soften the excitation for a warmer pluck
    for _ in range(2):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    n = int(dur * SR)
    out = [0.0] * n
    fa, fr = int(0.002 * SR), int(0.03 * SR)
    idx = 0
    for i in range(n):
        a = buf[idx]
        b = buf[(idx + 1) % period]
        buf[idx] = (a * (0.5 + bright * 0.5) + b * (0.5 - bright * 0.5)) * 0.996
        out[i] = amp * a * edge(i, n, fa, fr)
        idx = (idx + 1) % period
    return out


def add(dst, src, at, gain=1.0, wrap=False):
    """Mix src into dst starting at sample `at`; with wrap=True, whatever runs
    past the end continues at the start (seamless loops)."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def normalise(x, peak=0.89):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def halve_rate(x, cutoff=10000.0, taps=127):
    """Resample from SR to SR / 2: a windowed-sinc low-pass (Blackman window)
    at `cutoff` Hz, below the new rate's Nyquist (11025 Hz) so nothing above
    it folds back as aliases, then every second sample."""
    fc = cutoff / SR
    mid = taps // 2
    h = []
    for i in range(taps):
        k = i - mid
        sinc = 2 * fc if k == 0 else math.sin(TAU * fc * k) / (math.pi * k)
        w = 0.42 - 0.5 * math.cos(TAU * i / (taps - 1)) + 0.08 * math.cos(2 * TAU * i / (taps - 1))
        h.append(sinc * w)
    gain = sum(h)
    h = [v / gain for v in h]
    n = len(x)
    out = []
    for j in range(0, n, 2):
        acc = 0.0
        lo = max(0, j - mid)
        hi = min(n, j + mid + 1)
        for i in range(lo, hi):
            acc += x[i] * h[j - i + mid]
        out.append(acc)
    return out


def write_wav(path, channels, rate=SR):
    """channels: list of equally long float lists in -1..1."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    n = len(channels[0])
    frames = bytearray()
    for i in range(n):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i]))
            frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------

def click():
    """A soft bubble pop: a short sine that drops in pitch, 70 ms."""
    body = tone(620, 0.07, partials=((1, 1.0), (2, 0.18, 60)), decay=55, attack=0.002, release=0.012,
                glide=lambda t: 1.0 + 0.9 * math.exp(-t * 90))
    tick = noise_burst(0.012, 300, 0.08, seed=1, hp=True)
    add(body, tick, 0)
    return normalise(body, 0.7)


BELL = ((1, 1.0), (2.0, 0.45, 3), (3.01, 0.25, 6), (4.2, 0.12, 9), (5.4, 0.06, 12))


def chime():
    """Bright rising chime: C6 E6 G6 C7 bells, then a sparkle, ~0.8 s."""
    n = int(0.8 * SR)
    out = [0.0] * n
    for k, m in enumerate((84, 88, 91, 96)):
        at = int(k * 0.075 * SR)
        note = tone(midi_hz(m), 0.8 - k * 0.075, BELL, decay=4.5, attack=0.003, release=0.08, amp=0.9)
        add(out, note, at)
    for k, m in enumerate((103, 100, 108)):
        add(out, tone(midi_hz(m), 0.35, ((1, 1.0),), decay=12, attack=0.002, release=0.05, amp=0.25),
            int((0.32 + k * 0.06) * SR))
    fr = int(0.06 * SR)
    out = [v * edge(i, n, 1, fr) for i, v in enumerate(out)]
    return normalise(out, 0.85)


BRASS = ((1, 1.0), (2, 0.6), (3, 0.42), (4, 0.28), (5, 0.16), (6, 0.09))


def jingle():
    """Short triumphant fanfare, ~2.5 s: G4 C5 E5 G5 - E5 G5 | C major chord."""
    n = int(2.5 * SR)
    out = [0.0] * n
    beat = 0.16
    melody = [(0, 67, 1), (1, 72, 1), (2, 76, 1), (3, 79, 2), (5, 76, 1), (6, 79, 1.4)]
    for start, m, ln in melody:
        note = tone(midi_hz(m), ln * beat + 0.12, BRASS, decay=2.0, attack=0.012, release=0.06,
                    vibrato=(5.5, 0.08), amp=0.5)
        add(out, note, int(start * beat * SR))
        add(out, tone(midi_hz(m + 12), ln * beat + 0.1, BELL, decay=5, attack=0.003, release=0.05, amp=0.15),
            int(start * beat * SR))
    chord_at = int(7.5 * beat * SR)
    dur = 2.5 - 7.5 * beat
    for m in (60, 64, 67, 72, 76):
        add(out, tone(midi_hz(m), dur, BRASS, decay=1.1, attack=0.02, release=0.5, vibrato=(5, 0.06),
                      amp=0.28), chord_at)
    add(out, tone(midi_hz(84), dur, BELL, decay=2.2, attack=0.003, release=0.4, amp=0.3), chord_at)
    add(out, tone(midi_hz(36), dur, ((1, 1.0), (2, 0.4), (3, 0.15)), decay=1.4, attack=0.01, release=0.4,
                  amp=0.6), chord_at)
    # drum roll into the chord and a soft cymbal on it
    for k in range(6):
        add(out, noise_burst(0.06, 40, 0.06 + k * 0.02, seed=10 + k, hp=False, lp=0.25),
            int((6.0 * beat + k * beat / 4) * SR))
    add(out, noise_burst(1.2, 4.0, 0.1, seed=20, hp=True, lp=0.5), chord_at)
    add(out, tone(55, 0.3, ((1, 1.0),), decay=14, attack=0.002, release=0.05,
                  glide=lambda t: 1 + 1.5 * math.exp(-t * 40), amp=0.8), chord_at)
    fr = int(0.3 * SR)
    out = [v * edge(i, n, 1, fr) for i, v in enumerate(out)]
    return normalise(out, 0.89)


def yelp():
    """Comic cartoon yelp, ~0.6 s: a slide-whistle 'wh-OOP!' that jumps up,
    wobbles and falls back, with a little squeak on top."""
    def glide(t):
        if t < 0.12:
            return 1.0 + 1.6 * (t / 0.12) ** 0.6           # quick rise
        return 2.6 - 1.1 * ((t - 0.12) / 0.48) ** 1.4      # slow fall
    body = tone(420, 0.6, ((1, 1.0), (2, 0.35), (3, 0.12)), decay=1.8, attack=0.01, release=0.08,
                glide=glide, vibrato=(13, 0.35), amp=0.8)
    squeak = tone(1700, 0.12, ((1, 1.0),), decay=18, attack=0.004, release=0.03,
                  glide=lambda t: 1 + t * 3, amp=0.2)
    add(body, squeak, int(0.1 * SR))
    return normalise(body, 0.8)


# ---------------------------------------------------------------------------
# Music: 16 bars at 120 bpm in C major = 32 s
# ---------------------------------------------------------------------------

BPM = 120
BEAT = 60 / BPM
BARS = 16

# chord per bar as (root midi, chord tones); bar 7 splits F | G
CHORDS = [
    [("C", 0, 4)], [("G", 0, 4)], [("Am", 0, 4)], [("F", 0, 4)],
    [("C", 0, 4)], [("G", 0, 4)], [("F", 0, 2), ("G", 2, 2)], [("C", 0, 4)],
    [("F", 0, 4)], [("G", 0, 4)], [("Em", 0, 4)], [("Am", 0, 4)],
    [("F", 0, 4)], [("G", 0, 4)], [("C", 0, 4)], [("G7", 0, 4)],
]
CHORD_NOTES = {
    "C": (48, (60, 64, 67)), "G": (43, (59, 62, 67)), "Am": (45, (60, 64, 69)),
    "F": (41, (60, 65, 69)), "Em": (40, (59, 64, 67)), "G7": (43, (59, 62, 65, 67)),
}

# melody: per bar, (beat, length in beats, midi)
MELODY = [
    [(0, 1, 76), (1, .5, 79), (1.5, .5, 76), (2, 1, 72), (3, .5, 74), (3.5, .5, 76)],
    [(0, 1, 74), (1, 1, 71), (2, 1.5, 67)],
    [(0, .5, 72), (.5, .5, 74), (1, 1, 76), (2, 1, 81), (3, 1, 79)],
    [(0, 1.5, 77), (1.5, .5, 76), (2, 1, 74), (3, 1, 72)],
    [(0, 1, 76), (1, .5, 79), (1.5, .5, 84), (2, .5, 83), (2.5, .5, 81), (3, 1, 79)],
    [(0, .5, 71), (.5, .5, 74), (1, 1, 79), (2, .5, 77), (2.5, .5, 76), (3, 1, 74)],
    [(0, .5, 72), (.5, .5, 74), (1, .5, 76), (1.5, .5, 77), (2, 1, 79), (3, 1, 71)],
    [(0, 2, 72), (2.5, .5, 67), (3, .5, 72), (3.5, .5, 76)],
    [(0, 1, 81), (1, .5, 79), (1.5, .5, 77), (2, 1.5, 81)],
    [(0, 1, 79), (1, .5, 77), (1.5, .5, 76), (2, 1.5, 74)],
    [(0, .5, 76), (.5, .5, 79), (1, 1, 83), (2, 1, 79), (3, 1, 76)],
    [(0, 1.5, 81), (1.5, .5, 79), (2, 1, 76), (3, 1, 72)],
    [(0, .5, 77), (.5, .5, 81), (1, 1, 84), (2, .5, 81), (2.5, .5, 77), (3, 1, 81)],
    [(0, .5, 79), (.5, .5, 83), (1, 1, 86), (2, .5, 83), (2.5, .5, 79), (3, 1, 83)],
    [(0, 1, 84), (1, 1, 79), (2, 1, 76), (3, 1, 79)],
    [(0, 1, 77), (1, 1, 74), (2, .5, 71), (2.5, .5, 74), (3, 1, 79)],
]

MARIMBA = ((1, 1.0), (4.0, 0.35, 18), (10.0, 0.08, 40), (2, 0.12, 6))
FLUTE = ((1, 1.0), (2, 0.22), (3, 0.08))
PAD = ((1, 1.0), (2, 0.3), (3, 0.12), (4, 0.05))
BASS = ((1, 1.0), (2, 0.45, 3), (3, 0.15, 6))


def at_s(bar, beat):
    return int(round((bar * 4 + beat) * BEAT * SR))


def feedback_delay(x, delay_s, fb, mix):
    """Echo with feedback, run twice round the loop so the echoes that cross
    the loop point are already there at the start (steady state)."""
    n = len(x)
    d = int(delay_s * SR)
    y = [0.0] * n
    for _ in range(2):
        for i in range(n):
            y[i] = x[i] + fb * y[i - d]   # i - d < 0 reads the previous lap
    return [x[i] + mix * (y[i] - x[i]) for i in range(n)]


def music():
    n = at_s(BARS, 0)
    mel, pad_l, pad_r, bass, uke_l, uke_r, drums_l, drums_r = ([0.0] * n for _ in range(8))

    for b, bar in enumerate(MELODY):
        for beat, ln, m in bar:
            dur = ln * BEAT
            # marimba attack with a soft flute line doubling it
            add(mel, tone(midi_hz(m), dur + 0.35, MARIMBA, decay=5.0, attack=0.003, release=0.08, amp=0.55),
                at_s(b, beat), wrap=True)
            add(mel, tone(midi_hz(m), dur * 0.95, FLUTE, decay=0.6, attack=0.03, release=0.06,
                          vibrato=(5, 0.05), amp=0.22), at_s(b, beat), wrap=True)

    for b, bar in enumerate(CHORDS):
        for name, beat, ln in bar:
            root, notes = CHORD_NOTES[name]
            dur = ln * BEAT
            for j, m in enumerate(notes):
                note = tone(midi_hz(m), dur, PAD, decay=0.4, attack=0.12, release=0.2, amp=0.07,
                            vibrato=(4.2 + j * 0.3, 0.04))
                add(pad_l if j % 2 else pad_r, note, at_s(b, beat), wrap=True)
                add(pad_r if j % 2 else pad_l, note, at_s(b, beat), gain=0.5, wrap=True)
            # bass: root, root, fifth, octave pickup
            pattern = [(0, 0.8, 0), (1.5, 0.4, 0), (2, 0.8, 7), (3.5, 0.4, 12)] if ln == 4 else \
                [(0, 0.8, 0), (1.5, 0.4, 7)]
            for pb, pl, iv in pattern:
                add(bass, tone(midi_hz(root + iv), pl * BEAT + 0.1, BASS, decay=2.5, attack=0.006,
                               release=0.05, amp=0.5), at_s(b, beat + pb), wrap=True)
            # ukulele strums on the off-beats
            for k in range(int(ln)):
                for j, m in enumerate(notes[:3]):
                    p = pluck(midi_hz(m + 12), 0.32, 0.16, seed=b * 31 + k * 7 + j, bright=0.3)
                    add(uke_l if k % 2 else uke_r, p, at_s(b, beat + k + 0.5) + j * 90, wrap=True)
                    add(uke_r if k % 2 else uke_l, p, at_s(b, beat + k + 0.5) + j * 90, gain=0.45, wrap=True)

    kick = tone(52, 0.22, ((1, 1.0),), decay=16, attack=0.002, release=0.04,
                glide=lambda t: 1 + 1.8 * math.exp(-t * 45), amp=0.75)
    clap = noise_burst(0.12, 30, 0.25, seed=3, hp=False, lp=0.45)
    for b in range(BARS):
        for beat in (0, 2):
            add(drums_l, kick, at_s(b, beat), wrap=True)
            add(drums_r, kick, at_s(b, beat), wrap=True)
        if b % 2 == 1:
            add(drums_l, kick, at_s(b, 2.5), gain=0.6, wrap=True)
            add(drums_r, kick, at_s(b, 2.5), gain=0.6, wrap=True)
        for beat in (1, 3):
            add(drums_l, clap, at_s(b, beat), gain=0.8, wrap=True)
            add(drums_r, clap, at_s(b, beat), gain=0.8, wrap=True)
        for k in range(8):
            hat = noise_burst(0.05, 70, 0.07 if k % 2 else 0.04, seed=100 + b * 8 + k, lp=0.6)
            add(drums_r, hat, at_s(b, k * 0.5), wrap=True)
            add(drums_l, hat, at_s(b, k * 0.5), gain=0.4, wrap=True)

    echo = feedback_delay(mel, BEAT * 0.75, 0.32, 0.5)
    left = [0.0] * n
    right = [0.0] * n
    for i in range(n):
        m = mel[i] + 0.25 * (echo[i] - mel[i])
        left[i] = 0.95 * m + 0.35 * (echo[i] - mel[i]) + pad_l[i] + bass[i] + uke_l[i] + drums_l[i]
        right[i] = 0.85 * m + 0.15 * (echo[i] - mel[i]) + pad_r[i] + bass[i] + uke_r[i] + drums_r[i]
    # gentle soft clip, then normalise both channels together
    left = [math.tanh(v * 1.2) for v in left]
    right = [math.tanh(v * 1.2) for v in right]
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    g = 0.89 / peak
    return [v * g for v in left], [v * g for v in right]


def main():
    os.makedirs(SOUNDS, exist_ok=True)
    os.makedirs(WORK, exist_ok=True)
    for name, fn in (("ClickSE", click), ("Hen", chime), ("End", jingle), ("Scream", yelp)):
        path = os.path.join(SOUNDS, name + ".wav")
        write_wav(path, [halve_rate(fn())], rate=EFFECT_SR)
        print(f"{os.path.getsize(path) // 1024:4d} KB  {path}")

    lame = shutil.which("lame")
    if not lame:
        sys.exit("lame is missing: apt-get install -y lame")
    left, right = music()
    wav = os.path.join(WORK, "bgm5.wav")
    write_wav(wav, [left, right])
    # -V 9 joint-stereo VBR at 22050 Hz (LAME's low-pass then sits at 7.2 kHz:
    # the marimba, flute, bass and strums are all below it; the hats lose
    # their top). Stereo VBR, not a mono file at a fixed rate, which
    # SDL_mixer's decoder would not play in a trial.
    # LAME's header carries the encoder delay and padding so
    # a gapless decoder loops the 32 s exactly.
    subprocess.run([lame, "--silent", "-V", "9", "--resample", "22.05", "-q", "2", "-m", "j", wav, BGM],
                   check=True)
    print(f"{os.path.getsize(BGM) // 1024:4d} KB  {BGM} ({len(left) / SR:.1f} s)")


if __name__ == "__main__":
    main()
