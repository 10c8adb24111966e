#!/usr/bin/env python3
"""The vertex records world.primitives writes, as numpy structured arrays built from the same script
tuples: argv[1] names a file holding the builder's name, the transformed flag, the set_color colour and the
Python literal of the list given to the builder, one a line; the records go to argv[2], byte for byte.
"""
import ast
import sys

import numpy as np

LISTS = {"create_poly3": 3, "create_poly4": 4, "create_line": 2}


def split(vertex):
    """(position, colour or None, (u, v) or None) of a vertex tuple of three to six numbers."""
    position, rest = vertex[:3], vertex[3:]
    colour = rest[0] if len(rest) in (1, 3) else None
    uv = rest[-2:] if len(rest) >= 2 else None
    return position, colour, uv


def main():
    with open(sys.argv[1]) as source:
        builder, transformed, default_colour, literal = source.read().split("\n", 3)
    transformed, default_colour = transformed == "1", int(default_colour)
    given = ast.literal_eval(literal)
    vertices = []
    if builder in LISTS:
        per = LISTS[builder]
        for primitive in given:
            for vertex in primitive[:per]:
                position, colour, uv = split(vertex)
                vertices.append((position, primitive[per] if colour is None else colour, uv))
    else:
        for vertex in given:
            position, colour, uv = split(vertex)
            vertices.append((position, default_colour if colour is None else colour, uv))
    textured = vertices[0][2] is not None
    fields = [("position", "<f4", 4 if transformed else 3), ("colour", "<u4")]
    if textured:
        fields.append(("uv", "<f4", 2))
    records = np.zeros(len(vertices), dtype=fields)
    for record, (position, colour, uv) in zip(records, vertices):
        record["position"] = list(position) + ([1.0] if transformed else [])
        record["colour"] = colour
        if textured:
            record["uv"] = uv if uv is not None else (0.0, 0.0)
    with open(sys.argv[2], "wb") as out:
        out.write(records.tobytes())


if __name__ == "__main__":
    main()
