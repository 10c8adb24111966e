#!/usr/bin/env python3
"""Where line segments fall on the screen, with numpy: each segment's world end points projected through the
view and projection (row vectors, 16 row-major values each) to pixels (y down).

Reads lines "name v0 v1 ..." (view, projection, size: width height, and one "segment x0 y0 z0 x1 y1 z1" per
segment) from the file named by the first argument. Writes to the second float32 per pixel, top row first:
the distance of the pixel's centre to the nearest projected segment; and to the third the number of pixels
a one-pixel line across the segments covers at the least, the sum of each segment's longer screen extent.
"""
import sys

import numpy as np


def main():
    given = {}
    segments = []
    with open(sys.argv[1]) as source:
        for line in source:
            parts = line.split()
            if not parts:
                continue
            values = np.array([float(v) for v in parts[1:]], dtype=np.float64)
            if parts[0] == "segment":
                segments.append(values.reshape(2, 3))
            else:
                given[parts[0]] = values
    transform = given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])

    def to_screen(point):
        clip = np.append(point, 1.0) @ transform
        return np.array([(clip[0] / clip[3] + 1.0) * 0.5 * width, (1.0 - clip[1] / clip[3]) * 0.5 * height])

    ys, xs = np.mgrid[0:height, 0:width]
    centres = np.stack([xs + 0.5, ys + 0.5], axis=-1)
    distance = np.full((height, width), np.inf)
    least = 0.0
    for segment in segments:
        a, b = to_screen(segment[0]), to_screen(segment[1])
        along = b - a
        length2 = float(along @ along)
        t = np.clip(((centres - a) @ along) / length2, 0.0, 1.0) if length2 > 0.0 else np.zeros((height, width))
        nearest = a + t[..., None] * along
        distance = np.minimum(distance, np.linalg.norm(centres - nearest, axis=-1))
        least += max(abs(along[0]), abs(along[1]))
    distance.astype(np.float32).tofile(sys.argv[2])
    with open(sys.argv[3], "w") as out:
        out.write(str(int(least)))


if __name__ == "__main__":
    main()
