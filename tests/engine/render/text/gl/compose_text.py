#!/usr/bin/python3
"""The picture text records make: python3-freetype glyphs of the face fc-match gives, laid out as the
renderer's font lays them out and blended over black in the text colour.

Usage: compose_text.py WIDTH HEIGHT POINTS MODE OUT RECORD...
  RECORD is "X,Y,ARGB,HEXTEXT" with the text's UTF-8 bytes in hex. OUT receives WIDTH x HEIGHT
  0xRRGGBB values, one line per row.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import freetype  # noqa: E402
from freetype_glyphs import face_file, grey_levels, render  # noqa: E402


def main():
    width, height, points, mode = (int(v) for v in sys.argv[1:5])
    out = sys.argv[5]
    path, index = face_file("WenQuanYi Micro Hei")
    face = freetype.Face(path, index)
    face.set_pixel_sizes(0, (points * 96 + 36) // 72)
    metrics = face.size
    ascent = -(-metrics.ascender // 64)
    descent = -(metrics.descender // 64)
    leading = max(0, round(metrics.height / 64) - (ascent + descent))
    line = ascent + descent + leading
    canvas = np.zeros((height, width, 3), dtype=np.float64)
    for record in sys.argv[6:]:
        x, y, color, text = record.split(",")
        x, y, color = float(x), float(y), int(color, 16)
        rgb = np.array([(color >> 16) & 255, (color >> 8) & 255, color & 255], dtype=np.float64) / 255.0
        text_alpha = ((color >> 24) & 255) / 255.0
        pen_x, pen_y = x, y + ascent
        for char in bytes.fromhex(text).decode("utf-8"):
            if char in "\r\n":
                pen_x, pen_y = x, pen_y + line
                continue
            alpha, left, top, advance = render(face, ord(char), grey_levels(mode))
            h, w = alpha.shape
            x0, y0 = int(pen_x + left), int(pen_y + top)
            a = alpha / 255.0 * text_alpha
            region = canvas[y0 : y0 + h, x0 : x0 + w]
            region[:] = rgb * a[:, :, None] + region * (1.0 - a[:, :, None])
            pen_x += advance
    values = np.rint(canvas * 255.0).astype(np.int64)
    packed = values[:, :, 0] << 16 | values[:, :, 1] << 8 | values[:, :, 2]
    with open(out, "w") as f:
        for row in packed:
            f.write(" ".join(str(v) for v in row) + "\n")


main()
