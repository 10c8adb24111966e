#!/usr/bin/env python3
"""Textured, vertex-coloured triangles composed with numpy, in the order given, over a background colour.

Reads lines "name v0 v1 ..." from the file named by the first argument: view, projection (row vectors, 16
row-major values each), size (width height), background (r g b, 0..255), texture (width height and the path
of its raw RGBA bytes, top row first), and per triangle "triangle mode" followed by three vertices "x y z r g
b a u v": world position, colour (0..255) and texture coordinates. Colours and texture coordinates are
interpolated perspective-correctly, as GL interpolates varyings. Mode 0 blends by the source alpha, mode 2
adds the colour times the source alpha. Each pixel takes the texel under its centre (nearest sampling), times
the interpolated colour. An optional "fog type start end density exponent r g b" fogs each triangle's colour at
its view depth, interpolated as the varying is, before it is blended (reference_inputs.fogged). Writes float32 RGBA per pixel, top row first, to the second: the expected colour
(0..255) with alpha 1, or alpha 0 within a pixel and a half of a triangle's edge or of a texel block's edge
(the texture changes at every 16th texel), where sampling may fall either side.
"""
import sys

import numpy as np

from reference_inputs import fogged, read_inputs

BLOCK = 16
MARGIN = 1.5


def main():
    given, triangles, texels = read_inputs(sys.argv[1], "triangle")
    transform = given["view"].reshape(4, 4) @ given["projection"].reshape(4, 4)
    width, height = (int(v) for v in given["size"])
    th, tw = texels.shape[0:2]
    texels = texels.astype(np.float64) / 255.0

    ys, xs = np.mgrid[0:height, 0:width]
    centres = np.stack([xs + 0.5, ys + 0.5], axis=-1)
    colour = np.zeros((height, width, 3), dtype=np.float64)
    colour[...] = given["background"] / 255.0
    known = np.ones((height, width), dtype=bool)
    for triangle in triangles:
        mode = int(triangle[0])
        vertices = triangle[1:].reshape(3, 9)
        clip = np.hstack([vertices[:, 0:3], np.ones((3, 1))]) @ transform
        w = clip[:, 3]
        screen = np.stack([(clip[:, 0] / w + 1.0) * 0.5 * width, (1.0 - clip[:, 1] / w) * 0.5 * height], axis=-1)
        # Screen-space barycentric weights from the signed distances to the three edges.
        area = np.cross(screen[1] - screen[0], screen[2] - screen[0])
        if abs(area) < 1e-9:
            continue
        weights = []
        distances = []
        for i in range(3):
            a, b = screen[(i + 1) % 3], screen[(i + 2) % 3]
            edge = b - a
            side = np.cross(edge, centres - a) / area
            weights.append(side)
            distances.append(np.cross(edge, centres - a) / np.linalg.norm(edge) * np.sign(area))
        weights = np.stack(weights, axis=-1)
        distances = np.stack(distances, axis=-1)
        inside = np.all(distances >= 0.0, axis=-1)
        around = np.all(distances > -MARGIN, axis=-1)
        near_edge = around & np.any(np.abs(distances) < MARGIN, axis=-1)
        # Perspective-correct attributes: weights over w, renormalised.
        corrected = weights / w
        corrected /= np.sum(corrected, axis=-1, keepdims=True)
        attributes = corrected @ vertices[:, 3:9]
        tint = attributes[..., 0:4] / 255.0
        texel = np.stack([attributes[..., 4] * tw, attributes[..., 5] * th], axis=-1)
        # How far a pixel moves in texels, for the block-edge margin.
        step = np.maximum(np.abs(np.gradient(texel, axis=0)), np.abs(np.gradient(texel, axis=1)))
        block_offset = np.mod(texel, BLOCK)
        near_block = np.any((block_offset < MARGIN * step) | (block_offset > BLOCK - MARGIN * step), axis=-1)
        tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, tw - 1)
        ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, th - 1)
        source = texels[ty, tx] * tint
        alpha = source[..., 3:4]
        if "fog" in given:
            eye_depths = (np.hstack([vertices[:, 0:3], np.ones((3, 1))]) @ given["view"].reshape(4, 4))[:, 2]
            source[..., 0:3] = fogged(given["fog"], source[..., 0:3], mode, corrected @ eye_depths)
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
