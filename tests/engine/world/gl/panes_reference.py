#!/usr/bin/env python3
"""Flat panes of one colour and alpha each, blended back to front over a background, composed with numpy.

Reads lines "name v0 v1 ..." from the file named by the first argument: view, projection (row vectors, 16
row-major values each), size (width height), background (r g b, 0 to 255) and per pane "pane" with its four
world corners in turn (twelve values) and r g b (0 to 255) and alpha (0 to 1), and at most one
"billboard" (centre x y z, half width, half height, r g b, alpha): a pane facing the camera, its corners
the centre plus or minus the half sizes along the camera's right and up axes (the first two rows of the
inverse of the view, normalised), in the order of a pane's. The panes are ordered by the
depth of their centres in the camera's space, the farthest first, and each blends over what lies beneath
it: colour = alpha x its colour + (1 - alpha) x beneath. Writes float32 RGBA per pixel, top row first, to
the second: the expected colour with alpha 1, or alpha 0 where a pixel's centre lies within a pixel of a
pane's edge, where the hardware's coverage may fall either way.
"""
import sys

import numpy as np

from reference_inputs import read_inputs

MARGIN = 1.0


def screen(points, transform, width, height):
    clip = np.hstack([points, np.ones((len(points), 1))]) @ transform
    ndc = clip[:, :2] / clip[:, 3:4]
    return np.stack([(ndc[:, 0] + 1.0) * 0.5 * width, (1.0 - ndc[:, 1]) * 0.5 * height], axis=1)


def triangle(p, cx, cy):
    """The pixel centres inside the triangle."""
    inside = np.ones(cx.shape, dtype=bool)
    area = (p[1, 0] - p[0, 0]) * (p[2, 1] - p[0, 1]) - (p[1, 1] - p[0, 1]) * (p[2, 0] - p[0, 0])
    for i in range(3):
        a, b = p[i], p[(i + 1) % 3]
        inside &= ((b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0])) * np.sign(area) > 0
    return inside


def near_outline(corners, cx, cy):
    """The pixel centres within the margin of the quad's four edges."""
    near = np.zeros(cx.shape, dtype=bool)
    for i in range(4):
        a, b = corners[i], corners[(i + 1) % 4]
        distance = np.abs((b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0])) / np.hypot(*(b - a))
        along = ((cx - a[0]) * (b[0] - a[0]) + (cy - a[1]) * (b[1] - a[1])) / np.dot(b - a, b - a)
        near |= (distance <= MARGIN) & (along > -0.1) & (along < 1.1)
    return near


def main():
    given, panes, _ = read_inputs(sys.argv[1], "pane")
    view = given["view"].reshape(4, 4)
    transform = view @ given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])
    ys, xs = np.mgrid[0:height, 0:width]
    cx, cy = xs + 0.5, ys + 0.5
    if "billboard" in given:
        b = given["billboard"]
        axes = np.linalg.inv(view)[:2, :3]
        right, up = (axis / np.linalg.norm(axis) for axis in axes)
        centre = b[:3]
        corners = [centre + sx * b[3] * right + sy * b[4] * up for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
        panes.append(np.concatenate([np.ravel(corners), b[5:9]]))
    picture = np.tile(given["background"].reshape(1, 1, 3), (height, width, 1)).astype(np.float64)
    valid = np.ones((height, width), dtype=bool)

    def depth(pane):
        centre = np.append(pane[:12].reshape(4, 3).mean(axis=0), 1.0)
        return (centre @ view)[2]

    for pane in sorted(panes, key=depth, reverse=True):
        corners = screen(pane[:12].reshape(4, 3), transform, width, height)
        # The quad's two triangles share their diagonal, which is no edge of the pane.
        covered = triangle(corners[[0, 1, 2]], cx, cy) | triangle(corners[[0, 2, 3]], cx, cy)
        valid &= ~near_outline(corners, cx, cy)
        alpha = pane[15]
        colour = pane[12:15]
        picture[covered] = alpha * colour + (1.0 - alpha) * picture[covered]
    out = np.concatenate([picture, valid[..., None].astype(np.float64)], axis=2).astype(np.float32)
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
