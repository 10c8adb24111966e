#!/usr/bin/env python3
"""Measures what the mixer wrote through SDL's disk driver (float32 stereo at 48 kHz) with numpy.

Usage: analyse_output.py RAW_FILE FREQUENCY
Prints: left right dominant max_jump min_window_rms
- left, right: the amplitude of the tone at FREQUENCY on each side, over 0.2 s from 50 ms after the
  first sound (0 0 when nothing sounded);
- dominant: the strongest frequency of that stretch;
- max_jump: the largest step between neighbouring samples while sounding (a gap or seam shows here);
- min_window_rms: the quietest 2 ms window while sounding (a dropout shows here).
"""

import sys

import numpy as np

RATE = 48000


def main():
    samples = np.fromfile(sys.argv[1], dtype="<f4")
    frequency = float(sys.argv[2])
    frames = samples[: len(samples) // 2 * 2].reshape(-1, 2)
    loud = np.nonzero(np.abs(frames).max(axis=1) > 1e-3)[0]
    if len(loud) == 0:
        print("0 0 0 0 0 %g" % float(np.abs(frames).max(initial=0.0)))
        return
    first, last = loud[0], loud[-1]
    start = first + RATE // 20
    length = RATE // 5
    stretch = frames[start : start + length]
    if len(stretch) < length // 2:
        sys.exit("too little sound: %d frames" % len(stretch))
    count = len(stretch)
    spectrum = np.fft.rfft(stretch, axis=0)
    freqs = np.fft.rfftfreq(count, 1.0 / RATE)
    bin_index = int(np.argmin(np.abs(freqs - frequency)))
    amplitudes = 2.0 * np.abs(spectrum[bin_index]) / count
    dominant = freqs[int(np.argmax(np.abs(spectrum).sum(axis=1)[1:])) + 1]
    active = frames[first : last + 1]
    mono = active.max(axis=1)
    max_jump = float(np.abs(np.diff(active, axis=0)).max()) if len(active) > 1 else 0.0
    window = RATE // 500
    usable = (len(active) - RATE // 100) // window * window
    if usable > 0:
        rms = np.sqrt((active[:usable] ** 2).mean(axis=1).reshape(-1, window).mean(axis=1))
        min_rms = float(rms.min())
    else:
        min_rms = 0.0
    print("%g %g %g %g %g %g" % (amplitudes[0], amplitudes[1], dominant, max_jump, min_rms, float(np.abs(mono).max())))


if __name__ == "__main__":
    main()
