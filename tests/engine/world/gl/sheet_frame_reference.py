"""The colour of a sprite frame of solid colour: numpy's mean of the sheet's texels inside the frame's pixel
rectangle.

Arguments: the raw RGBA file of the sheet (top row first), its width and height, the frame's left, top, right
and bottom in pixels. Prints r g b."""
import sys

import numpy as np


def main(args):
    width, height = int(args[1]), int(args[2])
    left, top, right, bottom = (int(v) for v in args[3:7])
    texels = np.fromfile(args[0], dtype=np.uint8).reshape(height, width, 4).astype(np.float64)
    frame = texels[top:bottom, left:right, :3].reshape(-1, 3)
    print(' '.join('%.3f' % v for v in frame.mean(axis=0)))


if __name__ == '__main__':
    main(sys.argv[1:])
