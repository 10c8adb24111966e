#!/usr/bin/env python3
"""Checks three frames of the post-process effect's run with numpy: while the effect is active the window is
the negative of the frame before it (255 - value, within 2 levels, every pixel), and afterwards it is that
frame again. Usage: invert_reference.py WIDTH HEIGHT BEFORE DURING AFTER (raw RGBA, top row first).
"""
import sys

import numpy as np


def main(width, height, before, during, after):
    frames = [np.fromfile(p, dtype=np.uint8).reshape(height, width, 4)[..., 0:3].astype(np.int32)
              for p in (before, during, after)]
    inverted = np.abs(frames[1] - (255 - frames[0])).max()
    restored = np.abs(frames[2] - frames[0]).max()
    levels = len(np.unique(frames[0].reshape(-1, 3), axis=0))
    print("inverted within %d, restored within %d, %d colours before" % (inverted, restored, levels))
    return 0 if inverted <= 2 and restored <= 2 and levels > 2 else 1


if __name__ == "__main__":
    w, h = int(sys.argv[1]), int(sys.argv[2])
    sys.exit(main(w, h, *sys.argv[3:6]))
