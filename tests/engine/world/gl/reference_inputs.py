"""The input files of the scene pixel references: lines "name v0 v1 ...", a "texture width height path" line
naming the raw RGBA bytes of a texture (top row first), and lines of one repeated kind (an image, a quad)."""
import numpy as np


def read_inputs(path, repeated):
    """The named values, the repeated lines' values in order, and the texture's texels (rows, columns,
    RGBA as 0..255 floats; None without a texture line)."""
    given = {}
    items = []
    texels = None
    with open(path) as source:
        for line in source:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "texture":
                tw, th = int(float(parts[1])), int(float(parts[2]))
                texels = np.fromfile(parts[3], dtype=np.uint8).reshape(th, tw, 4).astype(np.float32)
                continue
            values = np.array([float(v) for v in parts[1:]], dtype=np.float64)
            if parts[0] == repeated:
                items.append(values)
            else:
                given[parts[0]] = values
    return given, items, texels
