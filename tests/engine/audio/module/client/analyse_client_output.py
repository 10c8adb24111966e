#!/usr/bin/env python3
"""Reads what the client played through SDL's disk driver (float32 stereo, 48 kHz) with numpy.

Usage: analyse_client_output.py RAW_FILE
Prints, for the stretch from 0.1 s to 0.5 s after the first sound, the left and right amplitudes at
440 Hz (the script's sound), 1250 Hz (its 3D event) and 480 Hz (the scene's speaker); then those of
the speaker alone in the 0.3 s that end 0.1 s before the silence that lasts to the end (the speaker
starts with the frame after the scene's load, which a loaded machine draws seconds late, and the
check's script mutes once the speaker has played a while); then the seconds from the first sound to
the start of that silence, and the loudest sample after it.
"""

import sys

import numpy as np

RATE = 48000


def amplitudes(stretch, frequency):
    times = np.arange(len(stretch)) / RATE
    wave = np.exp(-2j * np.pi * frequency * times)
    return [2.0 * abs(np.dot(stretch[:, side], wave)) / len(stretch) for side in (0, 1)]


def main():
    samples = np.fromfile(sys.argv[1], dtype="<f4")
    frames = samples[: len(samples) // 2 * 2].reshape(-1, 2)
    loud = np.nonzero(np.abs(frames).max(axis=1) > 1e-3)[0]
    if len(loud) == 0:
        sys.exit("nothing sounded")
    first = loud[0]
    values = []
    start = frames[first + RATE // 10 : first + RATE // 2]
    for frequency in (440.0, 1250.0, 480.0):
        values += amplitudes(start, frequency)
    last = loud[-1]
    # Not before the script's sound and event have ended.
    alone = max(first + RATE * 17 // 10, last + 1 - RATE * 4 // 10)
    values += amplitudes(frames[alone : alone + RATE * 3 // 10], 480.0)
    values.append((last + 1 - first) / RATE)
    values.append(float(np.abs(frames[last + 1 :]).max(initial=0.0)))
    values.append((len(frames) - last - 1) / RATE)
    print(" ".join("%g" % v for v in values))


if __name__ == "__main__":
    main()
