#!/usr/bin/env python3
"""Textured particle quads composed with numpy, in the order given, over a background colour.

Reads lines "name v0 v1 ..." from the file named by the first argument: view, projection (row vectors, 16
row-major values each), size (width height), background (r g b, 0..255), texture (width height and the path
of its raw RGBA bytes, top row first), and per quad "quad mode x0 y0 z0 x1 y1 z1 x2 y2 z2 x3 y3 z3 r g b a
u0 v0 u1 v1": its corners (left top, right top, right bottom, left bottom) in world space, its colour (0..255)
and its texture rectangle (left top, right bottom). Mode 0 blends by the source alpha, mode 2 adds the
colour times the source alpha. Each pixel takes the texel under its centre (nearest sampling), times the
quad's colour. An optional "wall x0 y0 z0 x1 y1 z1 x2 y2 z2 x3 y3 z3 r g b" is an opaque parallelogram drawn
first that the quads are depth-tested against; with "soft range" each quad's alpha is also faded by its
view-depth gap to the wall over that range (soft particles). An optional "fog type start end density exponent r g b"
fogs each quad's colour at its view depth before it is blended (reference_inputs.fogged). Writes float32 RGBA per pixel, top row first, to the second: the expected colour (0..255)
with alpha 1, or alpha 0 within a pixel and a half of a quad's edge or of a texel block's edge (the texture
changes at every 16th texel), where sampling may fall either side.
"""
import sys

import numpy as np

from reference_inputs import fogged, read_inputs

BLOCK = 16
MARGIN = 1.5


def view_depths(corners, view, projection, centres, width, height):
    """The view-space depth of the plane through the corners under each pixel centre."""
    eye = (np.hstack([corners[0:3], np.ones((3, 1))]) @ view)[:, 0:3]
    normal = np.cross(eye[1] - eye[0], eye[2] - eye[0])
    inverse = np.linalg.inv(projection)
    ndc_x = centres[..., 0] / width * 2.0 - 1.0
    ndc_y = 1.0 - centres[..., 1] / height * 2.0
    ends = []
    for ndc_z in (-1.0, 1.0):
        point = np.stack([ndc_x, ndc_y, np.full_like(ndc_x, ndc_z), np.ones_like(ndc_x)], axis=-1) @ inverse
        ends.append(point[..., 0:3] / point[..., 3:4])
    direction = ends[1] - ends[0]
    t = ((eye[0] - ends[0]) @ normal) / (direction @ normal)
    return ends[0][..., 2] + t * direction[..., 2]


def main():
    given, quads, texels = read_inputs(sys.argv[1], "quad")
    view, projection = given["view"].reshape(4, 4), given["projection"].reshape(4, 4)
    transform = view @ projection
    width, height = (int(v) for v in given["size"])
    th, tw = texels.shape[0:2]
    texels = texels.astype(np.float64) / 255.0

    ys, xs = np.mgrid[0:height, 0:width]
    centres = np.stack([xs + 0.5, ys + 0.5], axis=-1)
    colour = np.zeros((height, width, 3), dtype=np.float64)
    colour[...] = given["background"] / 255.0
    known = np.ones((height, width), dtype=bool)
    wall_depth = None
    if "wall" in given:
        # The wall covers the window: only its depth and colour matter.
        wall = given["wall"]
        colour[...] = wall[12:15] / 255.0
        wall_depth = view_depths(wall[0:12].reshape(4, 3), view, projection, centres, width, height)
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
        if "fog" in given:
            depth = view_depths(corners, view, projection, centres, width, height)
            source[..., 0:3] = fogged(given["fog"], source[..., 0:3], mode, depth)
        if wall_depth is not None:
            gap = wall_depth - view_depths(corners, view, projection, centres, width, height)
            if "soft" in given:
                alpha = alpha * np.clip(gap / given["soft"][0], 0.0, 1.0)[..., None]
            else:
                alpha = alpha * (gap > 0.0)[..., None]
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
