#!/usr/bin/env python3
"""Reads what the client played through SDL's disk driver (float32 stereo, 48 kHz) with numpy.

Usage: analyse_voice_output.py RAW_FILE
Prints, for the stretch that sounded (from 0.2 s after the first sound to 0.2 s before the last), the
dominant frequency of the left side, its amplitude there, and the seconds that sounded.
"""

import sys

import numpy as np

RATE = 48000


def main():
    samples = np.fromfile(sys.argv[1], dtype="<f4")
    left = samples[: len(samples) // 2 * 2].reshape(-1, 2)[:, 0].astype(np.float64)
    loud = np.nonzero(np.abs(left) > 1e-2)[0]
    if len(loud) == 0:
        sys.exit("nothing sounded")
    first, last = loud[0], loud[-1]
    stretch = left[first + RATE // 5:last - RATE // 5]
    if len(stretch) < RATE // 10:
        sys.exit("the sound was too short")
    spectrum = np.abs(np.fft.rfft(stretch * np.hanning(len(stretch))))
    peak = int(np.argmax(spectrum[1:])) + 1
    frequency = peak * RATE / len(stretch)
    times = np.arange(len(stretch)) / RATE
    amplitude = 2.0 * abs(np.dot(stretch, np.exp(-2j * np.pi * frequency * times))) / len(stretch)
    print(round(frequency, 1), round(amplitude, 3), round((last - first) / RATE, 2))


main()
