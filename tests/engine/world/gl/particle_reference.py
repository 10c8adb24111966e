#!/usr/bin/env python3
"""Textured particle quads composed with numpy, in the order given, over a background colour.

Reads lines "name v0 v1 ..." from the file named by the first argument: view, projection (row vectors, 16
row-major values each), size (width height), background (r g b, 0..255), texture (width height and the path
of its raw RGBA bytes, top row first), and per quad "quad mode x0 y0 z0 x1 y1 z1 x2 y2 z2 x3 y3 z3 r g b a
u0 v0 u1 v1": its corners (left top, right top, right bottom, left bottom) in world space, its colour (0..255)
and its texture rectangle (left top, right bottom). Mode 0 blends by the source alpha, mode 2 adds the
colour times the source alpha. Each pixel takes the texel under its centre (nearest sampling), times the
quad's colour. Writes float32 RGBA per pixel, top row first, to the second: the expected colour (0..255)
with alpha 1, or alpha 0 within a pixel and a half of a quad's edge or of a texel block's edge (the texture
changes at every 16th texel), where sampling may fall either side.
"""
import sys

import numpy as np

from reference_inputs import read_inputs

BLOCK = 16
MARGIN = 1.5


def main():
    given, quads, texels = read_inputs(sys.argv[1], "quad")
    transform = given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])
    th, tw = texels.shape[0:2]
    texels = texels.astype(np.float64) / 255.0

    ys, xs = np.mgrid[0:height, 0:width]
    centres = np.stack([xs + 0.5, ys + 0.5], axis=-1)
    colour = np.zeros((height, width, 3), dtype=np.float64)
    colour[...] = given["background"] / 255.0
    known = np.ones((height, width), dtype=bool)
    for quad in quads:
        mode = int(quad[0])
        corners = quad[1:13].reshape(4, 3)
        tint = quad[13:17] / 255.0
        u0, v0, u1, v1 = quad[17:21]
        clip = np.hstack([corners, np.ones((4, 1))]) @ transform
        screen = np.stack([(clip[:, 0] / clip[:, 3] + 1.0) * 0.5 * width,
                           (1.0 - clip[:, 1] / clip[:, 3]) * 0.5 * height], axis=-1)
        # The quad is a parallelogram on the screen (it faces the camera): the pixel's place along its
        # edges from the left top corner gives its texture coordinate.
        origin, across, down = screen[0], screen[1] - screen[0], screen[3] - screen[0]
        basis = np.array([across, down]).T
        local = (centres - origin) @ np.linalg.inv(basis).T
        inside = np.all((local >= 0.0) & (local < 1.0), axis=-1)
        pixel_margin = MARGIN / np.array([np.linalg.norm(across), np.linalg.norm(down)])
        around = np.all((local > -pixel_margin) & (local < 1.0 + pixel_margin), axis=-1)
        near_edge = around & np.any((local < pixel_margin) | (local > 1.0 - pixel_margin), axis=-1)
        u = u0 + local[..., 0] * (u1 - u0)
        v = v0 + local[..., 1] * (v1 - v0)
        texel = np.stack([u * tw, v * th], axis=-1)
        texel_margin = pixel_margin * np.abs(np.array([(u1 - u0) * tw, (v1 - v0) * th]))
        block_offset = np.mod(texel, BLOCK)
        near_block = np.any((block_offset < texel_margin) | (block_offset > BLOCK - texel_margin), axis=-1)
        tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, tw - 1)
        ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, th - 1)
        source = texels[ty, tx] * tint
        alpha = source[..., 3:4]
        if mode == 2:
            blended = np.minimum(colour + source[..., 0:3] * alpha, 1.0)
        else:
            blended = source[..., 0:3] * alpha + colour * (1.0 - alpha)
        colour[inside] = blended[inside]
        known[near_edge | (inside & near_block)] = False
    out = np.zeros((height, width, 4), dtype=np.float32)
    out[..., 0:3] = colour * 255.0
    out[..., 3] = known.astype(np.float32)
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
