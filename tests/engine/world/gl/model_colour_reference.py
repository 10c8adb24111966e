"""The colour a model effect's tinted flat triangle (200, 100, 50) blends over black with: numpy's interpolation
of its colour keys at the life fraction, times its fade keys at the fade's fraction when a fade applies; the
alpha is then the fade's (the effect's alpha curve is 1), otherwise the colour's.

Arguments: the life fraction, the fade fraction (negative: no fade), the number of colour keys, then the
colour keys and the fade keys as groups of five numbers (time, a, r, g, b). Prints r g b."""
import sys

import numpy as np

FLAT = np.array([200.0, 100.0, 50.0])


def at(fraction, keys):
    return np.array([np.interp(fraction, keys[:, 0], keys[:, 1 + c]) for c in range(4)]) / 255.0


def main(args):
    life, fade, count = float(args[0]), float(args[1]), int(args[2])
    keys = np.array([float(v) for v in args[3:]]).reshape(-1, 5)
    colour = at(life, keys[:count])
    if fade >= 0.0:
        faded = at(fade, keys[count:])
        colour[1:] *= faded[1:]
        colour[0] = faded[0]
    print(' '.join('%.3f' % v for v in FLAT * colour[1:] * colour[0]))


if __name__ == '__main__':
    main(sys.argv[1:])
