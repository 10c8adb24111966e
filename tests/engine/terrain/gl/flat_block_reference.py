#!/usr/bin/env python3
"""A block of flat terrain chunks composed with numpy: where the chunks' triangles cover the screen, the layer
texture that each chunk stretches once across its square, looked up by the point of the plane y = 0 under the
pixel centre; elsewhere the background.

Reads lines "name v0 v1 ..." from the file named by the first argument (the world pixel suites' format, read by
their reference_inputs.py): view, projection (row vectors, 16 row-major values each), size (width height),
background (r g b), chunk (cells a side and cell size), texture (width height path) and per triangle
"triangle x0 y0 z0 x1 y1 z1 x2 y2 z2". With "colours r0 g0 b0 r1 g1 b1 ..." the texture holds weight maps
instead (layer 1's weight in red, layer 2's in green, layer 3's in blue, row 0 at the chunk's first row) and
the ground is layer 0's colour with each further layer's laid over it by its weight. Writes float32 RGBA per pixel, top row first, to the second: the expected
colour (0..255) with alpha 1, or alpha 0 where the pixel is not surely inside or outside the triangles (a
pixel and a half from the union's outline) or within a pixel and a half of a texel block's edge (the texture and
the weight maps change at every 16th texel).
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "world", "gl"))
from reference_inputs import read_inputs  # noqa: E402

BLOCK = 16
MARGIN = 1.5


def blended(given, texels, u, v, shape):
    """The layers' colours mixed by the weights under (u, v), and where a weight block's edge is near."""
    colours = given["colours"].reshape(-1, 3)
    side = texels.shape[0]
    texel = np.stack([u * side, v * side], axis=-1)
    step = np.maximum(np.abs(np.gradient(texel, axis=0)), np.abs(np.gradient(texel, axis=1)))
    # A texel more for the blend texture's filtering across the edge.
    block_offset = np.mod(texel, BLOCK)
    near_block = np.any((block_offset < MARGIN * step + 1.0) | (block_offset > BLOCK - MARGIN * step - 1.0), axis=-1)
    tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, side - 1)
    ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, side - 1)
    colour = np.broadcast_to(colours[0], shape + (3,)).copy()
    for layer in range(1, colours.shape[0]):
        weight = texels[ty, tx, layer - 1][..., None] / 255.0
        colour = colour * (1.0 - weight) + colours[layer] * weight
    return colour, near_block


def main():
    given, triangles, texels = read_inputs(sys.argv[1], "triangle")
    view, projection = given["view"].reshape(4, 4), given["projection"].reshape(4, 4)
    transform = view @ projection
    width, height = (int(v) for v in given["size"])
    cells, cell = given["chunk"]
    side = cells * cell
    th, tw = texels.shape[0:2]

    ys, xs = np.mgrid[0:height, 0:width]
    # The union's coverage at the centre and at eight points a margin around it.
    offsets = [(0.0, 0.0)] + [(MARGIN * np.cos(a), MARGIN * np.sin(a)) for a in np.arange(8) * np.pi / 4]
    covered = np.zeros((len(offsets), height, width), dtype=bool)
    for triangle in triangles:
        clip = np.hstack([triangle.reshape(3, 3), np.ones((3, 1))]) @ transform
        screen = np.stack([(clip[:, 0] / clip[:, 3] + 1.0) * 0.5 * width,
                           (1.0 - clip[:, 1] / clip[:, 3]) * 0.5 * height], axis=-1)
        area = np.cross(screen[1] - screen[0], screen[2] - screen[0])
        if abs(area) < 1e-9:
            continue
        for k, (dx, dy) in enumerate(offsets):
            points = np.stack([xs + 0.5 + dx, ys + 0.5 + dy], axis=-1)
            inside = np.ones((height, width), dtype=bool)
            for i in range(3):
                a, b = screen[(i + 1) % 3], screen[(i + 2) % 3]
                inside &= np.cross(b - a, points - a) * np.sign(area) >= 0.0
            covered[k] |= inside
    sure_ground = np.all(covered, axis=0)
    sure_background = ~np.any(covered, axis=0)

    # The plane y = 0 under each pixel centre: the view ray through it, back from clip space.
    inverse = np.linalg.inv(transform)
    ndc_x = (xs + 0.5) / width * 2.0 - 1.0
    ndc_y = 1.0 - (ys + 0.5) / height * 2.0
    ends = []
    for depth in (0.0, 1.0):
        point = np.stack([ndc_x, ndc_y, np.full_like(ndc_x, depth), np.ones_like(ndc_x)], axis=-1) @ inverse
        ends.append(point[..., 0:3] / point[..., 3:4])
    near, far = ends
    t = near[..., 1] / (near[..., 1] - far[..., 1])
    ground = near + (far - near) * t[..., None]
    # Chunk (x, y) is centred on (x * side, y * side); its texture coordinates run 0..1 from its corner.
    u = np.mod(ground[..., 0] + side / 2, side) / side
    v = np.mod(ground[..., 2] + side / 2, side) / side
    texel = np.stack([u * tw, v * th], axis=-1)
    step = np.maximum(np.abs(np.gradient(texel, axis=0)), np.abs(np.gradient(texel, axis=1)))
    block_offset = np.mod(texel, BLOCK)
    near_block = np.any((block_offset < MARGIN * step) | (block_offset > BLOCK - MARGIN * step), axis=-1)
    tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, tw - 1)
    ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, th - 1)

    ground_colour = texels[ty, tx, 0:3]
    if "colours" in given:
        ground_colour, near_block = blended(given, texels, u, v, ground.shape[0:2])
    out = np.zeros((height, width, 4), dtype=np.float32)
    out[..., 0:3] = given["background"]
    out[sure_ground, 0:3] = ground_colour[sure_ground]
    out[..., 3] = ((sure_ground & ~near_block) | sure_background).astype(np.float32)
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
