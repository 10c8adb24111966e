"""The sample's ground in res/terrain: "meadow.ter" and its 3 x 3 chunk files ("meadow<x>_<y>.chunk", 16 cells
of 2 units each, flat at y = 0), packed through the terrain fixtures' writers. Two layers: grass, and a soil path
that the blend maps lay over it; each chunk has its tile of one light map ("meadow_light.png") that this script
bakes: the sun's light (view.py's sun) where the battle map's wall does not hide it, the sky's where it does and
near the wall's foot.
The layer pictures and the light map are PNGs written with zlib. The streamed scene "scene/meadow.scn" names
the terrain in its header and holds no scene chunk of its own."""
import os
import struct
import sys
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'fixtures', 'terrain'))
import make_terrain_folder as terrain_writer  # noqa: E402
from chunk_packing import encode_blend, f32, i32, name, pack_unit, u32  # noqa: E402

CELLS, UNIT, RADIUS = 16, 2.0, 1
CHUNK = CELLS * UNIT
BLEND_SCALE = terrain_writer.BLEND_SCALE
LAYERS = ('terrain/grass.png', 'terrain/soil.png')
LIGHT_MAP = 'terrain/meadow_light.png'
# A chunk's own material: the shared ones draw no light map.
MATERIAL = 'shader\\terrain_simple.zfx'
# Light-map texels a chunk side; the atlas holds the chunks' tiles in a square, chunk (x, y) at tile (x, y) + R.
LIGHT_SIDE = 32
TILES = 2 * RADIUS + 1
# A layer repeats every 8 units: the layers' matrix repeats once a cell, times this.
LAYER_UV = 0.25
# view.py's sun, and stage.py's wall (centre and size).
SUN = np.array([0.3, -0.8, 0.5])
WALL = ((-1.0, 0.6, 10.5), (30.0, 1.2, 1.0))
SUNLIT, SKYLIT = np.array([1.0, 0.96, 0.86]), np.array([0.58, 0.64, 0.8])


def png(path, pixels):
    """An 8-bit RGB PNG of an (h, w, 3) array, its first row on top."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    height, width = pixels.shape[:2]
    rows = b''.join(b'\0' + pixels[y].astype(np.uint8).tobytes() for y in range(height))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def layer_picture(colour, spread, seed):
    """A 64 x 64 tile of the colour with a soft, seamless mottle."""
    noise = np.random.RandomState(seed).rand(8, 8)
    wide = np.kron(noise, np.ones((8, 8)))
    soft = sum(np.roll(np.roll(wide, dy, 0), dx, 1) for dy in range(-4, 4) for dx in range(-4, 4)) / 64.0
    tint = (soft - soft.mean()) * spread
    return np.clip(np.asarray(colour, float)[None, None, :] * (1.0 + tint[..., None]), 0, 255)


def path_weight(x, z):
    """The soil path's share at world (x, z): a band winding across the field in front of the camera, soft at
    its edges."""
    off = np.abs(x - (2.0 + 2.0 * np.sin(z / 5.0)))
    return np.clip((2.2 - off) / 1.2, 0.0, 1.0)


def in_wall_shadow(x, z):
    """Whether the ray from the ground point (x, 0, z) towards the sun meets the wall's box."""
    towards = -SUN / np.linalg.norm(SUN)
    (cx, cy, cz), (w, h, d) = WALL
    low, high = np.array([cx - w / 2, cy - h / 2, cz - d / 2]), np.array([cx + w / 2, cy + h / 2, cz + d / 2])
    origin = np.stack([x, np.zeros_like(x), z], axis=-1)
    near = np.full(x.shape, 0.0)
    far = np.full(x.shape, np.inf)
    for k in range(3):
        t1 = (low[k] - origin[..., k]) / towards[k]
        t2 = (high[k] - origin[..., k]) / towards[k]
        near = np.maximum(near, np.minimum(t1, t2))
        far = np.minimum(far, np.maximum(t1, t2))
    return near <= far


def wall_occlusion(x, z):
    """The sky the wall hides near its foot: a share that fades over a metre from its sides."""
    (cx, cy, cz), (w, h, d) = WALL
    out = np.hypot(np.maximum(np.abs(x - cx) - w / 2, 0.0), np.maximum(np.abs(z - cz) - d / 2, 0.0))
    return 0.6 * np.exp(-out / 0.6)


def light_tile(cx, cy):
    """The chunk's light-map tile: row r at the chunk's v = (r + 0.5) / side, column c at its u."""
    t = (np.arange(LIGHT_SIDE) + 0.5) / LIGHT_SIDE
    u, v = np.meshgrid(t, t)
    x = cx * CHUNK - CHUNK / 2 + u * CHUNK
    z = cy * CHUNK - CHUNK / 2 + v * CHUNK
    # Four samples a texel soften the shadow's edge.
    step = CHUNK / LIGHT_SIDE / 4
    shade = sum(in_wall_shadow(x + dx, z + dz).astype(float) for dx in (-step, step) for dz in (-step, step)) / 4
    shade = np.maximum(shade, wall_occlusion(x, z))
    return (SUNLIT[None, None, :] * (1 - shade[..., None]) + SKYLIT[None, None, :] * shade[..., None]) * 255


def blend_image(cx, cy):
    side = CELLS * BLEND_SCALE
    t = (np.arange(side) + 0.5) / side
    u, v = np.meshgrid(t, t)
    return np.rint(path_weight(cx * CHUNK - CHUNK / 2 + u * CHUNK, cy * CHUNK - CHUNK / 2 + v * CHUNK) * 255)


def chunk_file(cx, cy):
    n = (CELLS + 1) * (CELLS + 1)
    header = u32(544) + u32(0) + i32(CELLS) + i32(cx) + i32(cy) + i32(1) + f32(UNIT) + u32(0)
    data = u32(11) + u32(0) + header.ljust(544, b'\0') + u32(4) + name(MATERIAL)
    grid = terrain_writer.vertex_grid(cx, cy, CELLS, UNIT)
    data += u32(9) + u32(0x12) + grid[..., 1].astype(np.float32).tobytes()
    data += struct.pack('<%dH' % (3 * n), *[pack_unit(c) for c in terrain_writer.normals_of(grid, UNIT).ravel()])
    data += u32(1) + u32(2) + name(LAYERS[0]) + name(LAYERS[1])
    encoded = encode_blend(blend_image(cx, cy).astype(np.uint8), CELLS, BLEND_SCALE)
    data += u32(10) + u32(BLEND_SCALE) + u32(1) + u32(1) + u32(len(encoded)) + encoded
    tile = (cx + RADIUS, cy + RADIUS)
    rect = (tile[0] / TILES, tile[1] / TILES, (tile[0] + 1) / TILES, (tile[1] + 1) / TILES)
    data += u32(13) + name(LIGHT_MAP) + f32(*rect)
    data += u32(15) + u32(0) + f32(1.0, 1.0, 1.0)
    data += u32(17) + f32(*([LAYER_UV] * 4)) + u32(18) + u32(0)
    return data


def write_scene(path):
    with open(path, 'w') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<Root>\n  <SceneHeader ContentPath="scene/meadow_content" '
                'ChunkSize="640" ChunkRecord="%s">\n    <Terrain File="terrain/meadow"/>\n  </SceneHeader>\n'
                '</Root>\n' % ('0' * 25600))


def write_terrain(out, scene):
    os.makedirs(out, exist_ok=True)
    write_scene(scene)
    terrain_writer.FLAT = True
    chunks = terrain_writer.present_chunks(RADIUS, set())
    settings = type('Settings', (), {'water_effect': '', 'dimension': CELLS, 'unit': UNIT})
    with open(os.path.join(out, 'meadow.ter'), 'wb') as f:
        f.write(terrain_writer.terrain_file(chunks, settings))
    for x, y in chunks:
        with open(os.path.join(out, 'meadow%d_%d.chunk' % (x, y)), 'wb') as f:
            f.write(chunk_file(x, y))
    png(os.path.join(out, 'grass.png'), layer_picture((70, 150, 55), 0.5, 7))
    png(os.path.join(out, 'soil.png'), layer_picture((140, 105, 70), 0.4, 11))
    atlas = np.zeros((TILES * LIGHT_SIDE, TILES * LIGHT_SIDE, 3))
    for x, y in chunks:
        r, c = (y + RADIUS) * LIGHT_SIDE, (x + RADIUS) * LIGHT_SIDE
        atlas[r:r + LIGHT_SIDE, c:c + LIGHT_SIDE] = light_tile(x, y)
    png(os.path.join(out, 'meadow_light.png'), np.rint(atlas))
