#!/usr/bin/env python3
"""Where a box's shadow falls on a receiving box's top, with numpy: each pixel's centre unprojected through the
view and projection (row vectors, 16 row-major values each, OpenGL's depth range) to a ray, the first of the two
boxes it meets, and for a point of the receiver's top whether the way from it towards the light (against the
light's direction) meets the caster.

Reads lines "name v0 v1 ..." (view, projection, size: width height, light: direction, caster and receiver:
min x y z max x y z of their world boxes) from the file named by the first argument. Writes to the second one
uint8 per pixel, top row first: 0 nothing, 1 the caster, 2 the receiver's lit top, 3 its shadowed top, 4 the
receiver elsewhere.
"""
import sys

import numpy as np


def slab(origins, directions, low, high):
    """Entry and exit distances of rays through a box (entry > exit: missed)."""
    with np.errstate(divide="ignore", invalid="ignore"):
        inverse = 1.0 / directions
        a = (low - origins) * inverse
        b = (high - origins) * inverse
    a = np.nan_to_num(a, nan=-np.inf)
    b = np.nan_to_num(b, nan=np.inf)
    return np.max(np.minimum(a, b), axis=-1), np.min(np.maximum(a, b), axis=-1)


def main():
    given = {}
    with open(sys.argv[1]) as source:
        for line in source:
            parts = line.split()
            if parts:
                given[parts[0]] = np.array([float(v) for v in parts[1:]], dtype=np.float64)
    inverse = np.linalg.inv(given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4))
    width, height = (int(v) for v in given["size"])
    light = given["light"] / np.linalg.norm(given["light"])
    caster, receiver = given["caster"].reshape(2, 3), given["receiver"].reshape(2, 3)

    ys, xs = np.mgrid[0:height, 0:width]
    ndc_x = (xs + 0.5) / width * 2.0 - 1.0
    ndc_y = 1.0 - (ys + 0.5) / height * 2.0

    def unproject(depth):
        clip = np.stack([ndc_x, ndc_y, np.full(ndc_x.shape, depth), np.ones(ndc_x.shape)], axis=-1) @ inverse
        return clip[..., :3] / clip[..., 3:]

    origins = unproject(-1.0)
    directions = unproject(1.0) - origins
    caster_in, caster_out = slab(origins, directions, caster[0], caster[1])
    receiver_in, receiver_out = slab(origins, directions, receiver[0], receiver[1])
    hits_caster = (caster_in <= caster_out) & (caster_out >= 0.0)
    hits_receiver = (receiver_in <= receiver_out) & (receiver_out >= 0.0)
    first_receiver = hits_receiver & (~hits_caster | (receiver_in < caster_in))
    points = origins + directions * np.where(hits_receiver, receiver_in, 0.0)[..., None]
    on_top = first_receiver & np.isclose(points[..., 1], receiver[1][1], atol=1e-4)
    towards = np.broadcast_to(-light, points.shape)
    shadow_in, shadow_out = slab(points, towards, caster[0], caster[1])
    shadowed = (shadow_in <= shadow_out) & (shadow_out > 0.0)

    kinds = np.zeros((height, width), dtype=np.uint8)
    kinds[hits_caster & ~first_receiver] = 1
    kinds[first_receiver] = 4
    kinds[on_top] = 2
    kinds[on_top & shadowed] = 3
    kinds.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
