#!/usr/bin/env python3
"""A block of flat terrain chunks composed with numpy: where the chunks' triangles cover the screen, the layer
texture that each chunk stretches once across its square, looked up by the point of the plane y = 0 under the
pixel centre; elsewhere the background.

Reads lines "name v0 v1 ..." from the file named by the first argument (the world pixel suites' format): view, projection (row vectors, 16 row-major values each), size (width height),
background (r g b), chunk (cells a side and cell size), texture (width height path) and per triangle
"triangle x0 y0 z0 x1 y1 z1 x2 y2 z2", with a tenth value 1 for a triangle drawn with the baked texture ("bake
width height path", which each baked chunk also stretches once across its square). With "colours r0 g0 b0 r1
g1 b1 ..." the texture holds weight maps instead (layer 1's weight in red, layer 2's in green, layer 3's in
blue, row 0 at the chunk's first row) and the ground is layer 0's colour with each further layer's laid over
it by its weight. With "lightmap width height path u0 v0 u1 v1" the ground is multiplied by the light-map
atlas's texel at the chunk's point mapped into that rectangle. With "water y r g b a" the "watertriangle" lines
are a surface at height y over the ground, blended over it by alpha. With "depth 1" the first channel holds the
window depth of the ground instead (1 off it). Writes float32 RGBA per pixel, top row
first, to the second: the expected colour (0..255) with alpha 1, or alpha 0 where the pixel is not surely
inside or outside the triangles (a pixel and a half from the union's outline) or within a pixel and a half of a
texel block's edge (the textures and the weight maps change at every 16th texel).
"""
import sys

import numpy as np

BLOCK = 16
MARGIN = 1.5


def raw_texels(width, height, path):
    return np.fromfile(path, dtype=np.uint8).reshape(int(height), int(width), 4).astype(np.float32)


def read_block_inputs(path):
    """The named values, the triangles in order, the texture's texels, the further textures by kind ("bake",
    "lightmap": texels and the values after the path) and the water's triangles."""
    given, triangles, water, textures = {}, [], [], {}
    texels = None
    with open(path) as source:
        for line in source:
            parts = line.split()
            if not parts:
                continue
            if parts[0] in ("texture", "bake", "lightmap"):
                loaded = raw_texels(parts[1], parts[2], parts[3])
                if parts[0] == "texture":
                    texels = loaded
                else:
                    textures[parts[0]] = (loaded, [float(v) for v in parts[4:]])
                continue
            values = np.array([float(v) for v in parts[1:]], dtype=np.float64)
            if parts[0] == "triangle":
                triangles.append(values)
            elif parts[0] == "watertriangle":
                water.append(values)
            else:
                given[parts[0]] = values
    return given, triangles, texels, textures, water


def sample(texels, u, v, extra=0.0):
    """The texels at (u, v) and where a 16-texel block's edge is near (with `extra` texels more)."""
    th, tw = texels.shape[0:2]
    texel = np.stack([u * tw, v * th], axis=-1)
    step = np.maximum(np.abs(np.gradient(texel, axis=0)), np.abs(np.gradient(texel, axis=1)))
    block_offset = np.mod(texel, BLOCK)
    near_block = np.any((block_offset < MARGIN * step + extra) | (block_offset > BLOCK - MARGIN * step - extra),
                        axis=-1)
    tx = np.clip(np.floor(texel[..., 0]).astype(int), 0, tw - 1)
    ty = np.clip(np.floor(texel[..., 1]).astype(int), 0, th - 1)
    return texels[ty, tx], near_block


def blended(given, texels, u, v, shape):
    """The layers' colours mixed by the weights under (u, v), and where a weight block's edge is near."""
    colours = given["colours"].reshape(-1, 3)
    # A texel more for the blend texture's filtering across the edge.
    weights, near_block = sample(texels, u, v, 1.0)
    colour = np.broadcast_to(colours[0], shape + (3,)).copy()
    for layer in range(1, colours.shape[0]):
        weight = weights[..., layer - 1][..., None] / 255.0
        colour = colour * (1.0 - weight) + colours[layer] * weight
    return colour, near_block


def coverage(triangles, transform, width, height):
    """Where the union of the triangles surely covers the screen and where it surely does not."""
    ys, xs = np.mgrid[0:height, 0:width]
    # The union's coverage at the centre and at eight points a margin around it.
    offsets = [(0.0, 0.0)] + [(MARGIN * np.cos(a), MARGIN * np.sin(a)) for a in np.arange(8) * np.pi / 4]
    covered = np.zeros((len(offsets), height, width), dtype=bool)
    for triangle in triangles:
        clip = np.hstack([triangle[0:9].reshape(3, 3), np.ones((3, 1))]) @ transform
        screen = np.stack([(clip[:, 0] / clip[:, 3] + 1.0) * 0.5 * width,
                           (1.0 - clip[:, 1] / clip[:, 3]) * 0.5 * height], axis=-1)
        area = np.cross(screen[1] - screen[0], screen[2] - screen[0])
        if abs(area) < 1e-9:
            continue
        # Only the pixels whose centre lies within the margin of the triangle's bounds can be covered: the
        # tests of a block of chunks spent minutes on the rest of the screen.
        window = (slice(0, height), slice(0, width))
        if np.all(np.isfinite(screen)):
            low = np.floor(screen.min(axis=0) - MARGIN - 1.0)
            high = np.ceil(screen.max(axis=0) + MARGIN + 1.0)
            x0, y0 = (int(max(v, 0)) for v in low)
            x1, y1 = int(min(high[0], width)), int(min(high[1], height))
            if x0 >= x1 or y0 >= y1:
                continue
            window = (slice(y0, y1), slice(x0, x1))
        for k, (dx, dy) in enumerate(offsets):
            points = np.stack([xs[window] + 0.5 + dx, ys[window] + 0.5 + dy], axis=-1)
            inside = np.ones(points.shape[0:2], dtype=bool)
            for i in range(3):
                a, b = screen[(i + 1) % 3], screen[(i + 2) % 3]
                inside &= np.cross(b - a, points - a) * np.sign(area) >= 0.0
            covered[k][window] |= inside
    return np.all(covered, axis=0), ~np.any(covered, axis=0)


def plane_points(transform, width, height, level):
    """The point of the plane y = level under each pixel centre: the view ray through it, back from clip space."""
    ys, xs = np.mgrid[0:height, 0:width]
    inverse = np.linalg.inv(transform)
    ndc_x = (xs + 0.5) / width * 2.0 - 1.0
    ndc_y = 1.0 - (ys + 0.5) / height * 2.0
    ends = []
    for depth in (0.0, 1.0):
        point = np.stack([ndc_x, ndc_y, np.full_like(ndc_x, depth), np.ones_like(ndc_x)], axis=-1) @ inverse
        ends.append(point[..., 0:3] / point[..., 3:4])
    near, far = ends
    t = (near[..., 1] - level) / (near[..., 1] - far[..., 1])
    return near + (far - near) * t[..., None]


def main():
    given, triangles, texels, textures, water_triangles = read_block_inputs(sys.argv[1])
    view, projection = given["view"].reshape(4, 4), given["projection"].reshape(4, 4)
    transform = view @ projection
    width, height = (int(v) for v in given["size"])
    cells, cell = given["chunk"]
    side = cells * cell

    baked = [t for t in triangles if len(t) > 9 and t[9] == 1]
    layered = [t for t in triangles if not (len(t) > 9 and t[9] == 1)]
    sure_ground, sure_background = coverage(triangles, transform, width, height)
    sure_layered, no_layered = coverage(layered, transform, width, height) if baked else (sure_ground, sure_background)

    ground = plane_points(transform, width, height, 0.0)
    # Chunk (x, y) is centred on (x * side, y * side); its texture coordinates run 0..1 from its corner.
    u = np.mod(ground[..., 0] + side / 2, side) / side
    v = np.mod(ground[..., 2] + side / 2, side) / side
    ground_colour, near_block = sample(texels, u, v)
    ground_colour = ground_colour[..., 0:3]
    if "colours" in given:
        ground_colour, near_block = blended(given, texels, u, v, ground.shape[0:2])
    if "lightmap" in textures:
        atlas, (u0, v0, u1, v1) = textures["lightmap"]
        light, near_light = sample(atlas, u0 + u * (u1 - u0), v0 + v * (v1 - v0))
        ground_colour = ground_colour * light[..., 0:3] / 255.0
        near_block |= near_light
    sure = sure_ground
    if baked:
        bake, _ = textures["bake"]
        bake_colour, near_bake = sample(bake, u, v)
        # Pixels of baked triangles, and a margin where baked and layered ones meet.
        on_bake = sure_ground & no_layered
        ground_colour = np.where(on_bake[..., None], bake_colour[..., 0:3], ground_colour)
        near_block = np.where(on_bake, near_bake, near_block)
        sure = sure_ground & (sure_layered | no_layered)

    out = np.zeros((height, width, 4), dtype=np.float32)
    out[..., 0:3] = given["background"]
    out[sure, 0:3] = ground_colour[sure]
    certain = (sure & ~near_block) | sure_background
    if "water" in given:
        level, r, g, b, a = given["water"]
        sure_water, no_water = coverage(water_triangles, transform, width, height)
        # The water at its level hides no ground but the ground seen through it, at the plane y = 0.
        out[sure_water, 0:3] = out[sure_water, 0:3] * (1.0 - a / 255.0) + np.array([r, g, b]) * (a / 255.0)
        certain &= sure_water | no_water
    out[..., 3] = certain.astype(np.float32)
    if "depth" in given:
        # The window depth of the ground under each pixel (GL's -1..1 depth range), 1 where it is not.
        clip = np.concatenate([ground, np.ones(ground.shape[0:2] + (1,))], axis=-1) @ transform
        window = clip[..., 2] / clip[..., 3] * 0.5 + 0.5
        out[..., 0] = np.where(sure_ground, window, 1.0)
        out[..., 3] = (sure_ground | sure_background).astype(np.float32)
    out.tofile(sys.argv[2])


if __name__ == "__main__":
    main()
