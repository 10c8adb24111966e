"""A shadow map's depths with numpy: triangles projected through a fitted shadow matrix, as OpenGL stores them.

Reads float32 values: the shadow matrix (16, row-major, row vectors), the map's width and height, then
triangles (x y z of three corners each). Writes float32 per texel, bottom row first: the window depth
(z over w taken from -1..1 to 0..1) of the nearest triangle whose inside holds the texel centre, 1.0
where none does, and NaN where the test should not judge: within 1.5 texels of a triangle's edge and on
the map's one-texel border, which the map keeps cleared.
"""
import sys

import numpy as np


def main():
    values = np.fromfile(sys.argv[1], dtype=np.float32).astype(np.float64)
    matrix = values[0:16].reshape(4, 4)
    width, height = int(values[16]), int(values[17])
    corners = values[18:].reshape(-1, 3, 3)
    xs, ys = np.meshgrid(np.arange(width) + 0.5, np.arange(height) + 0.5)
    depth = np.ones((height, width))
    judged = np.ones((height, width), dtype=bool)
    for triangle in corners:
        clip = np.hstack([triangle, np.ones((3, 1))]) @ matrix
        ndc = clip[:, :3] / clip[:, 3:4]
        px = (ndc[:, 0] + 1.0) * 0.5 * width
        py = (ndc[:, 1] + 1.0) * 0.5 * height
        area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0])
        weights, distances = [], []
        for i in range(3):
            a, b = (i + 1) % 3, (i + 2) % 3
            edge = (px[b] - px[a]) * (ys - py[a]) - (py[b] - py[a]) * (xs - px[a])
            weights.append(edge / area)
            distances.append(np.abs(edge) / np.hypot(px[b] - px[a], py[b] - py[a]))
        inside = np.all([w >= 0.0 for w in weights], axis=0)
        near_edge = np.min(distances, axis=0) < 1.5
        z = sum(w * ndc[i, 2] for i, w in enumerate(weights))
        window = (z + 1.0) * 0.5
        depth = np.where(inside & ~near_edge, np.minimum(depth, window), depth)
        judged &= ~near_edge
    judged[0, :] = judged[-1, :] = judged[:, 0] = judged[:, -1] = False
    np.where(judged, depth, np.nan).astype(np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
