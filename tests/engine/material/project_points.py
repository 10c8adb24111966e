"""Projects points to window pixels with numpy, as a row-vector pipeline does.

Reads lines "name v0 v1 ..." (world, view, projection: 16 row-major values each; points: x y z
triples; size: width height) from the file named by the first argument and prints one line
"x y" per point: the window position in pixels from the top left.
"""
import sys

import numpy as np


def main():
    given = {}
    with open(sys.argv[1]) as source:
        for line in source:
            parts = line.split()
            if parts:
                given[parts[0]] = np.array([float(v) for v in parts[1:]], dtype=np.float64)
    transform = given["world"].reshape(4, 4) @ given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    width, height = given["size"]
    for point in given["points"].reshape(-1, 3):
        clip = np.append(point, 1.0) @ transform
        x, y = clip[0] / clip[3], clip[1] / clip[3]
        print((x + 1.0) * 0.5 * width, (1.0 - y) * 0.5 * height)


if __name__ == "__main__":
    main()
