"""Reference values of the transform, camera, depth and sun semantics, computed with numpy.

Reads lines "name v0 v1 ..." (world, view, projection: 16 row-major values each; sun: 3; gl: 0 or 1)
from the file named by the first argument and prints lines "name v0 v1 ..." of the expected values.
"""
import sys

import numpy as np


def read(path):
    values = {}
    with open(path) as source:
        for line in source:
            parts = line.split()
            if parts:
                values[parts[0]] = np.array([float(v) for v in parts[1:]], dtype=np.float64)
    return values


def main():
    given = read(sys.argv[1])
    world = given["world"].reshape(4, 4)
    view = given["view"].reshape(4, 4)
    projection = given["projection"].reshape(4, 4)
    sun = given["sun"]
    gl = given["gl"][0] != 0
    view_projection = view @ projection
    out = {
        "World": world,
        "WorldView": world @ view,
        "WorldViewProjection": world @ view_projection,
        "InverseWorld": np.linalg.inv(world),
        "InverseWorldView": np.linalg.inv(world @ view),
        "View": view,
        "Projection": projection,
        "ViewProjection": view_projection,
        "InverseView": np.linalg.inv(view),
        "CameraInfo": np.array([projection[0, 0], projection[1, 1], projection[2, 2], projection[3, 2]]),
    }
    m22, m32 = projection[2, 2], projection[3, 2]
    if gl:
        a, b = (-1.0 - m32) / m22, (1.0 - m32) / m22
    else:
        a, b = -(m32 / (m22 + 1.0)), m32 / (1.0 - m22)
    y = b / a
    out["ZBufferParams"] = np.array([1.0 - y, y, (1.0 - y) / b, y / b])
    c = np.append(-1e9 * sun, 1.0) @ view_projection
    camera = np.linalg.inv(view)[3, :3]
    out["SunPosition"] = np.array([
        0.5 * (-c[3] - c[0]) / (-c[3] + 1e-6),
        0.5 * (-c[3] - c[1]) / (-c[3] + 1e-6),
        0.0,
        np.dot(sun / np.linalg.norm(sun), -camera),
    ])
    for name, value in out.items():
        print(name, " ".join(repr(float(v)) for v in value.flatten()))


if __name__ == "__main__":
    main()
