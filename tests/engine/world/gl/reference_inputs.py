"""The input files of the scene pixel references: lines "name v0 v1 ...", a "texture width height path" line
naming the raw RGBA bytes of a texture (top row first), and lines of one repeated kind (an image, a quad)."""
import numpy as np


def fog_amount(fog, depth):
    """The share of the fog (a "fog type start end density exponent r g b" line's values) at each view
    depth, as the fog shaders reckon it: type 4 linear from start to end, 2 exponential and 3 exponential
    squared by the density, the fogged share raised to the exponent; an empty linear band gives none."""
    kind, start, end, density, exponent = fog[0:5]
    if kind == 2:
        clear = np.exp(-density * depth)
    elif kind == 3:
        clear = np.exp(-(density * depth) ** 2)
    elif end > start:
        clear = (end - depth) / (end - start)
    else:
        return np.zeros_like(depth)
    return np.clip(1.0 - clear, 0.0, 1.0) ** exponent


def fogged(fog, source, mode, depth):
    """The source colours fogged at their view depths: blended ones towards the squares of the fog
    colour (0..255), added ones (mode 2) towards black."""
    amount = fog_amount(fog, depth)[..., None]
    towards = (fog[5:8] / 255.0) ** 2 if mode != 2 else np.zeros(3)
    return source * (1.0 - amount) + towards * amount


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
