#!/usr/bin/env python3
"""Rectangles cut from a texture and laid on the screen, composed with numpy: each image's region of texels
drawn one texel per pixel (times its scale), turned by its angle about its point, over a black screen.

Reads lines "name v0 v1 ..." from the file named by the first argument: view, projection (row vectors, 16
row-major values each), size (width height), texture (width height and the path of its raw RGBA bytes, top
row first) and per image "image px py pz screen origin_x origin_y size_x size_y offset_x offset_y scale
angle", where the point (px, py, pz) is a screen point when screen is 1 and else a world point projected
through the camera. Writes float32 RGBA per pixel, top row first, to the second: the expected colour with
alpha 1, black with alpha 1 off every image, or alpha 0 within a pixel and a half of a region's or a
texel block's edge (the texture changes colour at every 16th texel), where sampling may fall either side.
"""
import sys

import numpy as np

from reference_inputs import read_inputs

BLOCK = 16
MARGIN = 1.5


def main():
    given, images, texels = read_inputs(sys.argv[1], "image")
    transform = given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])
    th, tw = texels.shape[0:2]

    ys, xs = np.mgrid[0:height, 0:width]
    centres = np.stack([xs + 0.5, ys + 0.5], axis=-1)
    out = np.zeros((height, width, 4), dtype=np.float32)
    out[..., 3] = 1.0
    for image in images:
        point, screen = image[0:3], image[3]
        origin, extent, offset = image[4:6], image[6:8], image[8:10]
        scale, angle = image[10], image[11]
        if screen == 0.0:
            clip = np.append(point, 1.0) @ transform
            point = np.array([(clip[0] / clip[3] + 1.0) * 0.5 * width, (1.0 - clip[1] / clip[3]) * 0.5 * height])
        else:
            point = point[0:2]
        # Back from the screen into the region: undo the turn about the point, then the scale.
        c, s = np.cos(angle), np.sin(angle)
        d = centres - point
        local = np.stack([d[..., 0] * c + d[..., 1] * s, -d[..., 0] * s + d[..., 1] * c], axis=-1) / scale - offset
        inside = np.all((local >= 0.0) & (local < extent), axis=-1)
        margin = MARGIN / scale
        around = np.all((local > -margin) & (local < extent + margin), axis=-1)
        near_edge = around & np.any((local < margin) | (local > extent - margin), axis=-1)
        texel = local + origin
        block_offset = np.mod(texel, BLOCK)
        near_block = np.any((block_offset < margin) | (block_offset > BLOCK - margin), axis=-1)
        tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, tw - 1)
        ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, th - 1)
        colour = texels[ty, tx]
        out[inside, 0:3] = colour[inside, 0:3]
        out[inside, 3] = 1.0
        out[near_edge | (inside & near_block), 3] = 0.0
    out.astype(np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
