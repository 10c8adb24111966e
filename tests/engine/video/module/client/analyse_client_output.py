#!/usr/bin/env python3
"""Measures what the client played through SDL's disk driver (float32 stereo, 48 kHz) and the picture
it saved, with numpy.

Usage: analyse_client_output.py RAW_FILE CLIP SHOT_BGR REFERENCE_BGR WIDTH HEIGHT
Prints the left and right amplitudes at 440 Hz (the clip's track) from 0.1 s to 0.5 s after the first
sound, then the same of ffmpeg's decode of the clip's track, the seconds from the first sound to the
silence that lasts to the end, the loudest sample after it, and the PSNR in dB of the saved window,
turned over, against the reference picture.
"""

import subprocess
import sys

import numpy as np

RATE = 48000


def amplitudes(stretch, frequency):
    times = np.arange(len(stretch)) / RATE
    wave = np.exp(-2j * np.pi * frequency * times)
    return [2.0 * abs(np.dot(stretch[:, side], wave)) / len(stretch) for side in (0, 1)]


def psnr(shot_path, reference_path, width, height):
    shape = (height, width, 3)
    shot = np.fromfile(shot_path, np.uint8).reshape(shape).astype(np.float64)
    reference = np.fromfile(reference_path, np.uint8).reshape(shape).astype(np.float64)
    # The post-process stage samples its input as it does render targets, which GL keeps bottom row
    # first: the window shows the texture turned over.
    error = np.mean((shot[::-1] - reference) ** 2)
    return 99.0 if error == 0 else 10 * np.log10(255.0 ** 2 / error)


def stereo(samples):
    return samples[: len(samples) // 2 * 2].reshape(-1, 2)


def sounding(frames):
    loud = np.nonzero(np.abs(frames).max(axis=1) > 1e-3)[0]
    if len(loud) == 0:
        sys.exit("nothing sounded")
    return loud[0], loud[-1]


def tone(frames, first):
    return amplitudes(frames[first + RATE // 10 : first + RATE // 2], 440.0)


def main():
    played = stereo(np.fromfile(sys.argv[1], dtype="<f4"))
    first, last = sounding(played)
    values = tone(played, first)
    decoded = stereo(np.frombuffer(subprocess.run(
        ["ffmpeg", "-nostdin", "-v", "error", "-i", sys.argv[2], "-map", "0:a", "-ar", str(RATE), "-ac", "2", "-f",
         "f32le", "-"], check=True, stdout=subprocess.PIPE).stdout, dtype="<f4"))
    values += tone(decoded, sounding(decoded)[0])
    values.append((last + 1 - first) / RATE)
    values.append(float(np.abs(played[last + 1 :]).max(initial=0.0)))
    values.append(psnr(sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6])))
    print(" ".join("%g" % v for v in values))


if __name__ == "__main__":
    main()
