#!/usr/bin/env python3
"""Reads what the mixer wrote through SDL's disk driver (float32 stereo, 48 kHz) while a video with a
chirp track played, with numpy: where in the track each stretch of the output lies.

Usage: analyse_track.py RAW_FILE CLIP LOW HIGH SECONDS
The track of CLIP is a sine from LOW to HIGH hertz over SECONDS. The output is cut into pieces at
silences and where the track time jumps (a seek or a wrap); each piece's track time is found roughly
from its pitch, then exactly at the peak of its cross-correlation with ffmpeg's decode of the clip
from just before that time (-ss), at its start and at its end. Prints one line per piece, "start length
first last", in seconds: where the piece starts in the output, how long it lasts there, and the track
times at its start and at its end (the output's pace is the sound device's, and a track that follows
its picture may skip a little, so the two times tell more than the length); then a last line
"silence AFTER LOUDEST": the seconds of output after the last piece and the loudest sample there.
"""

import subprocess
import sys

import numpy as np

RATE = 48000
QUIET = 1e-3
# Silences shorter than this do not cut the output.
GAP = RATE // 20
HOP = RATE // 200
WINDOW = 2048
PAD = 16384
# A jump of the track time larger than this starts a new piece; the track following the picture
# moves by less.
JUMP = 0.5
MEASURED = int(RATE * 0.4)
SKIP = RATE // 20


def decode(clip, start, seconds):
    return np.frombuffer(subprocess.run(
        ["ffmpeg", "-nostdin", "-v", "error", "-ss", "%.3f" % start, "-i", clip, "-t", "%.3f" % seconds, "-map",
         "0:a", "-ar", str(RATE), "-ac", "1", "-f", "f32le", "-"], check=True, stdout=subprocess.PIPE).stdout,
        dtype="<f4")


def runs(mono):
    """The (first, end) sample of each stretch between silences of GAP samples or more."""
    loud = np.nonzero(np.abs(mono) > QUIET)[0]
    if len(loud) == 0:
        return []
    breaks = np.nonzero(np.diff(loud) > GAP)[0]
    starts = np.concatenate(([loud[0]], loud[breaks + 1]))
    ends = np.concatenate((loud[breaks] + 1, [loud[-1] + 1]))
    return list(zip(starts, ends))


def pitch_times(stretch, low, high, seconds):
    """The track time at each hop of the stretch, from the chirp's pitch there."""
    rate = (high - low) / seconds
    window = np.hanning(WINDOW)
    times = []
    for at in range(0, len(stretch) - WINDOW, HOP):
        spectrum = np.abs(np.fft.rfft(stretch[at:at + WINDOW] * window, PAD))
        peak = int(np.argmax(spectrum[1:-1])) + 1
        a, b, c = np.log(spectrum[peak - 1:peak + 2] + 1e-12)
        shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0.0
        frequency = (peak + shift) * RATE / PAD
        # The pitch belongs to the window's middle.
        times.append((frequency - low) / rate - (WINDOW / 2) / RATE)
    return np.array(times)


def pieces(mono, low, high, seconds):
    """(first, end, rough track times at first and at end) of each piece."""
    found = []
    for first, end in runs(mono):
        times = pitch_times(mono[first:end], low, high, seconds)
        if len(times) == 0:
            continue
        # Each piece's first hop, and the sample in the run where it starts: a window straddling a
        # jump reads the side holding more of it, so the jump lies about half a window into the first
        # hop past it.
        starts = [(0, 0)]
        for hop in range(1, len(times)):
            since = (hop - starts[-1][0]) * HOP / RATE
            expected = times[starts[-1][0]] + since
            later = times[min(hop + 2, len(times) - 1)] - 2 * HOP / RATE
            if abs(times[hop] - expected) > JUMP and abs(later - expected) > JUMP:
                starts.append((hop, hop * HOP + WINDOW // 2))
        bounds = [at for _, at in starts] + [end - first]
        for piece, (hop, at) in enumerate(starts):
            if bounds[piece + 1] - at <= SKIP + MEASURED:
                continue
            # Hops whose windows lie wholly inside the piece tell its times.
            inside = min(hop + WINDOW // HOP, len(times) - 1)
            rough = times[inside] - (inside * HOP - at) / RATE
            last = max(inside, min(len(times) - 1, (bounds[piece + 1] - WINDOW) // HOP - 1))
            rough_end = times[last] + (bounds[piece + 1] - last * HOP) / RATE
            found.append((first + at, first + bounds[piece + 1], rough, rough_end))
    return found


def track_time(mono, clip, first, rough):
    """The track time at sample `first`, from the cross-correlation peak of the output from SKIP on
    against ffmpeg's decode."""
    measured = mono[first + SKIP:first + SKIP + MEASURED]
    start = max(0.0, rough - 0.3)
    reference = decode(clip, start, 1.2)
    size = len(reference) + len(measured)
    correlation = np.fft.irfft(np.fft.rfft(reference, size) * np.conj(np.fft.rfft(measured, size)), size)
    lags = len(reference) - len(measured) + 1
    lag = int(np.argmax(correlation[:lags]))
    return start + lag / RATE - SKIP / RATE


def main():
    samples = np.fromfile(sys.argv[1], dtype="<f4")
    mono = samples[: len(samples) // 2 * 2].reshape(-1, 2).mean(axis=1)
    clip, low, high, seconds = sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
    last = 0
    for first, end, rough, rough_end in pieces(mono, low, high, seconds):
        # The end's time: that of the stretch measured last, up to the end, and the output after it.
        back = end - SKIP - MEASURED
        ending = track_time(mono, clip, back, rough_end - (end - back) / RATE) + (end - back) / RATE
        print("%.4f %.4f %.4f %.4f" % (first / RATE, (end - first) / RATE, track_time(mono, clip, first, rough),
                                       ending))
        last = end
    after = mono[last:]
    print("silence %.4f %g" % (len(after) / RATE, float(np.abs(after).max(initial=0.0))))


if __name__ == "__main__":
    main()
