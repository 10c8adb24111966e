#!/usr/bin/env python3
"""Pixel decals of the decals' falloff texture projected onto the plane y = 0, composed with numpy over a
plain background: every pixel's ray through the camera meets the plane, each decal's inverse world matrix
takes the point into the decal's unit box, and inside it the box's x and z give the texture coordinate
through the decal's rectangle (uMin, uMax, vMin, vMax). The texel is black; its alpha times the decal's
colour alpha darkens what lies under it (alpha blending, decals in the order given).

Reads lines "name v0 v1 ..." (view, projection: row vectors, 16 row-major values each; size: width height;
background: r g b; decal: world (16 values), rectangle (4), colour (4, r g b a in 0..1)) from the file named
by the first argument. Writes float32 RGBA per pixel, top row first, to the second: the expected colour
with alpha 1, or alpha 0 within a pixel and a half of a box's edge on the plane.
"""
import sys

import numpy as np

SIZE = 64
CENTRE = 31.5


def falloff():
    ys, xs = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)
    d = np.hypot(CENTRE - xs, CENTRE - ys) / CENTRE
    t = np.minimum(1.0, (1.0 - d) * 1.2)
    return np.maximum(np.trunc(np.sin(t * np.pi / 2.0) * 0.5 * 255.0 - 1.0), 0.0)


def bilinear(texels, u, v):
    x = np.clip(u * SIZE - 0.5, 0.0, SIZE - 1.0)
    y = np.clip(v * SIZE - 0.5, 0.0, SIZE - 1.0)
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    x1, y1 = np.minimum(x0 + 1, SIZE - 1), np.minimum(y0 + 1, SIZE - 1)
    fx, fy = x - x0, y - y0
    top = texels[y0, x0] * (1 - fx) + texels[y0, x1] * fx
    bottom = texels[y1, x0] * (1 - fx) + texels[y1, x1] * fx
    return top * (1 - fy) + bottom * fy


def main():
    given = {}
    decals = []
    with open(sys.argv[1]) as source:
        for line in source:
            parts = line.split()
            if not parts:
                continue
            values = np.array([float(v) for v in parts[1:]], dtype=np.float64)
            if parts[0] == "decal":
                decals.append(values)
            else:
                given[parts[0]] = values
    from_clip = np.linalg.inv(given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4))
    width, height = (int(v) for v in given["size"])
    background = given["background"]

    ys, xs = np.mgrid[0:height, 0:width]
    ndc_x = (xs + 0.5) / width * 2.0 - 1.0
    ndc_y = 1.0 - (ys + 0.5) / height * 2.0

    def unproject(z):
        clip = np.stack([ndc_x, ndc_y, np.full_like(ndc_x, z), np.ones_like(ndc_x)], axis=-1) @ from_clip
        return clip[..., :3] / clip[..., 3:4]

    near, far = unproject(0.0), unproject(1.0)
    along = far - near
    hit = near + (-near[..., 1] / along[..., 1])[..., None] * along
    point = np.concatenate([hit, np.ones_like(hit[..., :1])], axis=-1)
    alpha = falloff() / 255.0
    out = np.zeros((height, width, 4), dtype=np.float32)
    colour = np.broadcast_to(background, (height, width, 3)).astype(np.float64)
    near_edge = np.zeros((height, width), dtype=bool)
    for decal in decals:
        local = (point @ np.linalg.inv(decal[:16].reshape(4, 4)))[..., :3]
        lx, lz = local[..., 0], local[..., 2]
        inside = np.all(np.abs(local) <= 0.5, axis=-1)
        reach = np.maximum(np.abs(np.gradient(lx, axis=1)) + np.abs(np.gradient(lx, axis=0)),
                           np.abs(np.gradient(lz, axis=1)) + np.abs(np.gradient(lz, axis=0)))
        near_edge |= np.abs(np.maximum(np.abs(lx), np.abs(lz)) - 0.5) < 1.5 * reach
        rect, tint = decal[16:20], decal[20:24]
        u = rect[0] + (rect[1] - rect[0]) * (lx + 0.5)
        v = rect[2] + (rect[3] - rect[2]) * (lz + 0.5)
        a = bilinear(alpha, u, v) * tint[3]
        colour = np.where(inside[..., None], colour * (1.0 - a[..., None]), colour)
    out[..., 0:3] = colour
    out[..., 3] = 1.0
    out[near_edge, 3] = 0.0
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
