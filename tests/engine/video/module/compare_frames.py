#!/usr/bin/env python3
"""Compares pictures read from standard input with ffmpeg's decode of the same file to 24-bit BGR.

Usage: compare_frames.py FILE WIDTH HEIGHT FRAMES
FRAMES lists the frame numbers of the pictures on standard input in rising order, comma-separated,
or "all" for every frame in order. Prints the lowest PSNR in dB (99 for identical pictures), the
frame it was found at, and the number of pictures compared.
"""

import subprocess
import sys

import numpy as np


def main():
    path, width, height, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    size = width * height * 3
    wanted = None if frames == "all" else [int(n) for n in frames.split(",")]
    # ffmpeg would read its keyboard commands from our standard input, the pictures.
    decoder = subprocess.Popen(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "rawvideo",
                                "-pix_fmt", "bgr24", "-fps_mode", "passthrough", "-"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
    lowest, at, compared, number = 99.0, -1, 0, 0
    while wanted is None or compared < len(wanted):
        theirs = decoder.stdout.read(size)
        if len(theirs) < size:
            break
        if wanted is None or wanted[compared] == number:
            ours = sys.stdin.buffer.read(size)
            if len(ours) < size:
                break
            a = np.frombuffer(ours, np.uint8).astype(np.float64)
            b = np.frombuffer(theirs, np.uint8).astype(np.float64)
            error = np.mean((a - b) ** 2)
            psnr = 99.0 if error == 0 else min(99.0, 10 * np.log10(255.0 ** 2 / error))
            if psnr < lowest:
                lowest, at = psnr, number
            compared += 1
        number += 1
    decoder.stdout.close()
    decoder.wait()
    print(f"{lowest:.2f} {at} {compared}")


if __name__ == "__main__":
    main()
