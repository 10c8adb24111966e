"""A two-probe irradiance volume and the colour a lit model takes in it and in the scene's fog, with numpy.

usage: volume_fog_reference.py file PATH
           writes a version-5 volume file: cell size 2, one block of 32 cells a side at the origin whose
           root node gives the cells with x below 16 the first probe and the others the second
       volume_fog_reference.py colour X Y Z NX NY NZ DEPTH START END R G B AR AG AB
           the 8-bit RGB of the albedo (AR, AG, AB) lit by the volume at the world point along the normal
           (no other light), then fogged linearly from START to END at the view DEPTH towards the squares
           of the fog colour (R, G, B, 0..255); the probes' coefficients are decoded from their bytes and
           filtered trilinearly between the cells' centres, as the volume texture is sampled
"""
import struct
import sys

import numpy as np

CELL = 2.0
# Per probe the red, green and blue coefficients c0..c3.
PROBES = np.array([
    [[2.0, 0.3, -1.0, 0.5], [1.5, 0.0, 0.5, 0.0], [1.0, -0.5, 0.0, 0.2]],
    [[0.5, 0.0, 0.8, 0.0], [2.5, 0.2, -0.8, 0.1], [3.0, 0.0, 0.0, -0.4]],
])


def probe_bytes():
    """The bytes the loader packs of each coefficient, from the file's half floats."""
    halves = PROBES.astype(np.float16).astype(np.float64)
    return np.floor(np.clip((halves * 0.15915494 * 0.5 + 0.5) * 255.0, 0.0, 255.0))


def write_file(path):
    header = struct.pack('<IIf', 5, 0, CELL) + b'\0' * 72 + struct.pack('<I', 1)
    offset = len(header) + 24
    block = struct.pack('<6I', 0, 0, 0, 1, 2, offset)
    # The root's entry is bit 4 of y + 2 x bit 4 of z + 4 x bit 4 of x: x below 16 gives probe 0.
    entries = [0, 0, 0, 0, 1, 1, 1, 1] + [0] * 56
    node = struct.pack('<2I', 0, 0) + struct.pack('<64H', *entries)
    directions = b'\0' * 8
    halves = b''.join(PROBES[:, channel, :].astype('<f2').tobytes() for channel in range(3))
    with open(path, 'wb') as out:
        out.write(header + block + node + directions + halves)


def coefficients_at(point):
    """Each channel's four coefficients at the point, the cells' decoded values filtered trilinearly."""
    decoded = (probe_bytes() / 255.0 - 0.5) * 4.0 * np.pi
    texel = np.asarray(point) / CELL - 0.5
    low = np.floor(texel)
    weight = texel - low
    total = np.zeros((3, 4))
    for corner in np.ndindex(2, 2, 2):
        cell = low + corner
        share = np.prod(np.where(corner, weight, 1.0 - weight))
        # Only the cell's x picks the probe inside the block.
        total += share * decoded[0 if cell[0] < 16 else 1]
    return total


def main(argv):
    if argv[1] == 'file':
        write_file(argv[2])
        return
    values = [float(v) for v in argv[2:]]
    point, normal, depth = values[0:3], np.array(values[3:6]), values[6]
    start, end, fog, albedo = values[7], values[8], np.array(values[9:12]) / 255.0, np.array(values[12:15])
    c = coefficients_at(point)
    light = np.maximum(0.282095 * c[:, 0] + 0.325735 * (c[:, 1] * normal[1] + c[:, 2] * normal[2] +
                                                        c[:, 3] * normal[0]), 0.0)
    colour = albedo * light
    amount = np.clip((depth - start) / (end - start), 0.0, 1.0)
    colour = colour * (1.0 - amount) + fog ** 2 * amount
    print(' '.join(str(int(v)) for v in np.clip(np.round(colour * 255.0), 0, 255)))


if __name__ == '__main__':
    main(sys.argv)
