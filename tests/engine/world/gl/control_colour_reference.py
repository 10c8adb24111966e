"""The colour a tinted flat triangle (200, 100, 50) blends over black with: numpy's interpolation of the colour
keys (time, a, r, g, b) at the fraction, each channel over 255 times the flat colour, times the alpha.

Arguments: the fraction, then the keys as groups of five numbers. Prints r g b."""
import sys

import numpy as np

FLAT = np.array([200.0, 100.0, 50.0])


def main(args):
    fraction = float(args[0])
    keys = np.array([float(v) for v in args[1:]]).reshape(-1, 5)
    argb = np.array([np.interp(fraction, keys[:, 0], keys[:, 1 + c]) for c in range(4)]) / 255.0
    rgb = FLAT * argb[1:] * argb[0]
    print(' '.join('%.3f' % v for v in rgb))


if __name__ == '__main__':
    main(sys.argv[1:])
