#!/usr/bin/env python3
"""The picture of a lit cube with numpy: the cube of half size 1 placed by the world matrix, seen through
the view and projection (row vectors, 16 row-major values each), each face towards the camera filled with
ambient + diffuse * max(0, n . -direction), rounded to bytes, sampled at pixel centres.

Reads lines "name v0 v1 ..." (world, view, projection, size: width height, light: direction xyz and
diffuse rgb, ambient: rgb) from the file named by the first argument and writes float32 per pixel, top row
first: r g b (0 to 255, 0 off the cube) and a validity flag, 0 where the centre lies within 1/256 pixel of
a face's edge.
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
    world = given["world"].reshape(4, 4)
    view = given["view"].reshape(4, 4)
    projection = given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])
    direction, diffuse = given["light"][:3], given["light"][3:]
    ambient = given["ambient"]
    transform = world @ view @ projection
    eye = np.linalg.inv(view)[3, :3]
    forward = np.linalg.inv(view)[2, :3]
    perspective = projection[2, 3] != 0.0

    ys, xs = np.mgrid[0:height, 0:width]
    cx, cy = xs + 0.5, ys + 0.5
    image = np.zeros((height, width, 3))
    valid = np.ones((height, width), dtype=bool)
    for axis in range(3):
        for sign in (1.0, -1.0):
            normal = np.zeros(3)
            normal[axis] = sign
            corners = []
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = normal.copy()
                p[(axis + 1) % 3], p[(axis + 2) % 3] = a, b
                corners.append(p)
            centre = np.append(normal, 1.0) @ world
            world_normal = (np.append(normal, 0.0) @ world)[:3]
            world_normal /= np.linalg.norm(world_normal)
            towards = (eye - centre[:3]) if perspective else -forward
            screen = []
            for p in corners:
                clip = np.append(p, 1.0) @ transform
                screen.append(((clip[0] / clip[3] + 1.0) * 0.5 * width, (1.0 - clip[1] / clip[3]) * 0.5 * height))
            screen = np.array(screen)
            inside = np.ones((height, width), dtype=bool)
            area = sum(screen[i, 0] * screen[(i + 1) % 4, 1] - screen[(i + 1) % 4, 0] * screen[i, 1] for i in range(4))
            for i in range(4):
                a, b = screen[i], screen[(i + 1) % 4]
                edge = (b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0])
                near = np.abs(edge) / np.hypot(b[0] - a[0], b[1] - a[1]) <= 1.0 / 256.0
                inside &= edge * np.sign(area) > 0
                if np.dot(world_normal, towards) > 0.0:
                    valid &= ~near
            if np.dot(world_normal, towards) <= 0.0:
                continue
            lit = max(np.dot(world_normal, -direction), 0.0)
            colour = np.floor(np.clip(ambient + diffuse * lit, 0.0, 1.0) * 255.0 + 0.5)
            image[inside] = colour
    out = np.concatenate([image, valid[..., None].astype(np.float64)], axis=2).astype(np.float32)
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
