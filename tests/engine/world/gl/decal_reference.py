#!/usr/bin/env python3
"""A unit quad in its node's XZ plane covered by the decals' falloff texture, composed with numpy over a plain
background: every pixel's ray through the camera meets the quad's plane, the point's place on the quad gives
the texture coordinate, and the texel's alpha darkens the background (the texture is black).

Reads lines "name v0 v1 ..." (world, view, projection: row vectors, 16 row-major values each; size: width
height; background: r g b) from the file named by the first argument. Writes float32 RGBA per pixel, top row
first, to the second: the expected colour with alpha 1, or alpha 0 within a pixel and a half of the quad's
edge. The falloff: 64 x 64 texels, alpha sin(min(1, (1 - d) * 1.2) * pi / 2) * 0.5 * 255 - 1 (not below 0,
truncated) at the distance d of the texel from the centre (31.5, 31.5) over 31.5.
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


def main():
    given = {}
    with open(sys.argv[1]) as source:
        for line in source:
            parts = line.split()
            if parts:
                given[parts[0]] = np.array([float(v) for v in parts[1:]], dtype=np.float64)
    world = given["world"].reshape(4, 4)
    to_clip = given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    from_clip = np.linalg.inv(to_clip)
    width, height = (int(v) for v in given["size"])
    background = given["background"]

    ys, xs = np.mgrid[0:height, 0:width]
    ndc_x = (xs + 0.5) / width * 2.0 - 1.0
    ndc_y = 1.0 - (ys + 0.5) / height * 2.0

    def unproject(z):
        clip = np.stack([ndc_x, ndc_y, np.full_like(ndc_x, z), np.ones_like(ndc_x)], axis=-1) @ from_clip
        return clip[..., :3] / clip[..., 3:4]

    near, far = unproject(0.0), unproject(1.0)
    # The quad's plane: through the node's origin, normal its Y axis.
    origin, axis_x, axis_y, axis_z = world[3, :3], world[0, :3], world[1, :3], world[2, :3]
    normal = np.cross(axis_z, axis_x)
    along = far - near
    t = ((origin - near) @ normal) / (along @ normal)
    hit = near + t[..., None] * along - origin
    # Local coordinates through the inverse of the node's axes.
    local = hit @ np.linalg.inv(np.stack([axis_x, axis_y, axis_z]))
    lx, lz = local[..., 0], local[..., 2]
    inside = (np.abs(lx) < 0.5) & (np.abs(lz) < 0.5)
    # A pixel's reach on the quad, from its neighbours.
    reach = np.maximum(np.abs(np.gradient(lx, axis=1)) + np.abs(np.gradient(lx, axis=0)),
                       np.abs(np.gradient(lz, axis=1)) + np.abs(np.gradient(lz, axis=0)))
    near_edge = np.abs(np.maximum(np.abs(lx), np.abs(lz)) - 0.5) < 1.5 * reach
    alpha = falloff()
    tx = np.clip(np.floor((lx + 0.5) * SIZE).astype(int), 0, SIZE - 1)
    ty = np.clip(np.floor((lz + 0.5) * SIZE).astype(int), 0, SIZE - 1)
    a = alpha[ty, tx] / 255.0
    out = np.zeros((height, width, 4), dtype=np.float32)
    out[..., 0:3] = background
    out[inside, 0:3] = background[None, :] * (1.0 - a[inside, None])
    out[..., 3] = 1.0
    out[near_edge, 3] = 0.0
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
