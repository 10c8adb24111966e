"""The mask target a glow or halo pass should leave: cleared to transparent black, then each item's
rectangle (left, top, right, bottom, in pixels from the top left) filled with its colour.

  mask_model.py out.rgba width height colour_hex left,top,right,bottom [...]

Writes RGBA bytes, bottom row first, as glReadPixels hands them over."""

import sys

import numpy as np


def main():
    out, width, height, colour = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    image = np.zeros((height, width, 4), dtype=np.uint8)
    rgba = np.array([int(colour[i:i + 2], 16) for i in range(0, 8, 2)], dtype=np.uint8)
    for rect in sys.argv[5:]:
        left, top, right, bottom = (int(v) for v in rect.split(","))
        image[top:bottom, left:right] = rgba
    np.flipud(image).tofile(out)


if __name__ == "__main__":
    main()
