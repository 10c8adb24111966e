#!/usr/bin/env python3
"""Particles stepped under a magnet, integrated with numpy as the emitter steps them.

Reads lines from the file named by the first argument: "magnet x y z strength range" (a linear fall-off
over the range), "step dt count" and per particle "particle x y z vx vy vz". Each step moves a particle by
its velocity times dt (no friction, no gravity), then adds the magnet's pull at the new position:
d * (strength / |d|) * max(1 - |d| / range, 0) with d = magnet - position, nothing within 0.0001 of it.
Writes "x y z" per particle, in order, to the second.
"""
import sys

import numpy as np


def main(inputs, output):
    particles = []
    with open(inputs) as lines:
        for line in lines:
            fields = line.split()
            values = np.array([float(v) for v in fields[1:]], dtype=np.float32)
            if fields[0] == "magnet":
                magnet, strength, reach = values[0:3], values[3], values[4]
            elif fields[0] == "step":
                dt, count = values[0], int(values[1])
            else:
                particles.append((values[0:3].copy(), values[3:6].copy()))
    with open(output, "w") as out:
        for position, velocity in particles:
            for _ in range(count):
                position = position + velocity * dt
                d = magnet - position
                dist = np.linalg.norm(d)
                if dist > 0.0001:
                    velocity = velocity + d * (strength / dist) * max(1.0 - dist / reach, 0.0)
            out.write("%.9g %.9g %.9g\n" % tuple(position))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
