"""The +Y radiance a box samples from a dynamic GI map, as numpy reads the file: the map's halves
through numpy.float16, the middle 30% of the box, the first volume it meets and the average of the
cells it touches weighted by their share (edge cases other than straddling boxes are not handled).

usage: dynamic_gi_reference.py MAP minx miny minz maxx maxy maxz
Prints r g b in [0, 255].
"""
import struct
import sys

import numpy as np


def volumes(data):
    count, = struct.unpack_from('<i', data, 0)
    at = 4
    for _ in range(count):
        values = struct.unpack_from('<7f4i', data, at)
        lo, hi, cell = np.array(values[0:3]), np.array(values[3:6]), values[6]
        sx, sy, sz, records = values[7:11]
        at += 44
        table = np.frombuffer(data, '<u4', sx * sy * sz, at).reshape(sz, sy, sx)
        at += 4 * table.size
        halves = np.frombuffer(data, '<f2', records * 3, at).astype(np.float32).reshape(-1, 6, 3)
        at += 6 * records
        yield lo, hi, cell, table, halves


def overlap(i, a, b):
    return min(max(b - i, 0.0), 1.0) - min(max(a - i, 0.0), 1.0)


def main():
    data = open(sys.argv[1], 'rb').read()
    box = np.array([float(v) for v in sys.argv[2:8]], np.float32)
    center = (box[:3] + box[3:]) / 2
    half = (box[3:] - box[:3]) / 2
    qmin, qmax = center - 0.3 * half, center + 0.3 * half
    for lo, hi, cell, table, cubes in volumes(data):
        if np.all(lo <= qmax) and np.all(qmin <= hi):
            a, b = (qmin - lo) / cell, (qmax - lo) / cell
            ranges = [range(max(int(a[k]), 0), min(int(b[k]) + 1, table.shape[2 - k])) for k in range(3)]
            total, colour = 0.0, np.zeros(3)
            for x in ranges[0]:
                for y in ranges[1]:
                    for z in ranges[2]:
                        w = overlap(x, a[0], b[0]) * overlap(y, a[1], b[1]) * overlap(z, a[2], b[2])
                        total += w
                        colour += w * cubes[table[z, y, x]][2]
            print(' '.join('%.4f' % v for v in colour / total * 255.0))
            return
    sys.exit('no volume meets the box')


if __name__ == '__main__':
    main()
