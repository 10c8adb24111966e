#!/usr/bin/python3
"""Glyphs as the system font service draws them, from Debian's python3-freetype on the face that
fc-match gives, with numpy forms of the font's outline, shadow and blur rules.

Usage: freetype_glyphs.py FAMILY POINTS MODE EFFECT BLUR TARGET CODE...
  MODE 65 (smoothed) or 2; EFFECT plain, outline or shadow; BLUR radius; TARGET 0, 1 or 2.
Prints "metrics ASCENT DESCENT LINEHEIGHT", then per code
"glyph CODE WIDTH HEIGHT LEFT TOP ADVANCE" with the glyph's offset and its alpha values row by row
(for outline and shadow: of the effect image), then "plain" with the plain glyph's alphas.
"""
import math
import subprocess
import sys

import freetype
import numpy as np


def face_file(family):
    spec = family + ":weight=regular:slant=roman:scalable=true"
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", spec], capture_output=True, text=True, check=True)
    path, index = out.stdout.split("\n")
    return path, int(index)


def grey_levels(mode):
    return 5 if mode < 6 else 17 if mode < 18 else 65


def render(face, code, levels):
    index = face.get_char_index(code)
    face.load_glyph(index, freetype.FT_LOAD_NO_BITMAP)
    face.glyph.render(freetype.FT_RENDER_MODE_NORMAL)
    bitmap = face.glyph.bitmap
    cover = np.array(bitmap.buffer, dtype=np.int64).reshape(bitmap.rows, bitmap.pitch)[:, : bitmap.width]
    quantised = (cover * (levels - 1) + 127) // 255
    alpha = quantised * 255 // levels
    advance = (face.glyph.advance.x + 32) >> 6
    return alpha, face.glyph.bitmap_left, -face.glyph.bitmap_top, advance


def outline(alpha):
    h, w = alpha.shape
    # Red is 255 wherever the rasterizer wrote, so red x alpha >= 16640 is alpha >= 66.
    hit = alpha * 255 >= 16640
    out = np.zeros((h + 2, w + 2), dtype=np.int64)
    for dy in range(3):
        for dx in range(3):
            out[dy : dy + h, dx : dx + w] |= hit
    return out * 255


def shadow(alpha):
    h, w = alpha.shape
    out = np.zeros((h + 1, w + 1), dtype=np.int64)
    out[1:, 1:] = alpha
    return out


def blur(alpha, r):
    h, w = alpha.shape
    padded = np.zeros((h + 2 * r, w + 2 * r), dtype=np.int64)
    padded[r : r + h, r : r + w] = alpha
    total = np.zeros((h, w), dtype=np.int64)
    weights = 0
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            weight = 1 << (2 * r - abs(dx) - abs(dy))
            weights += weight
            total += weight * padded[r + dy : r + dy + h, r + dx : r + dx + w]
    return total // weights


def main():
    family, points, mode, effect, radius, target = sys.argv[1:7]
    points, mode, radius, target = int(float(points)), int(mode), int(radius), int(target)
    path, index = face_file(family)
    face = freetype.Face(path, index)
    pixels = (points * 96 + 36) // 72
    face.set_pixel_sizes(0, pixels)
    metrics = face.size
    ascent = math.ceil(metrics.ascender / 64)
    descent = math.ceil(-metrics.descender / 64)
    leading = max(0, round(metrics.height / 64) - (ascent + descent))
    print("metrics", ascent, -descent, ascent + descent + leading)
    for code in (int(c) for c in sys.argv[7:]):
        glyph, left, top, advance = render(face, code, grey_levels(mode))
        plain = blur(glyph, radius) if radius > 0 and target in (0, 1) and effect != "shadow" else glyph
        if effect == "outline":
            image = outline(glyph)
            if radius > 0 and target in (0, 2):
                image = blur(image, radius)
            h, w = plain.shape
            image[1 : 1 + h, 1 : 1 + w] = image[1 : 1 + h, 1 : 1 + w] * (255 - plain) // 255
            left, top = left - 1, top - 1
        elif effect == "shadow":
            image = shadow(glyph)
            left, top = left + 1, top + 1
        else:
            image = plain
        h, w = image.shape
        print("glyph", code, w, h, left, top, advance, *image.flatten().tolist())
        print("plain", *plain.flatten().tolist())


if __name__ == "__main__":
    main()
