#!/usr/bin/env python3
"""Makes the statistics glyph image with ImageMagick and writes it as a C++ byte table.

Glyphs "." onward, 12 x 32 pixels each, in one row of a 999 x 54 RGBA picture; the PNG is padded
with an ancillary chunk to its fixed length. Run once; the output is kept in the tree.
"""
import os
import subprocess
import sys
import tempfile

from png_byte_table import write_padded_png_table

WIDTH, HEIGHT, GLYPH_WIDTH, LENGTH = 999, 54, 12, 28127


def main(out_path):
    glyphs = [chr(c) for c in range(ord("."), ord(".") + WIDTH // GLYPH_WIDTH)]
    command = ["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:none", "-font", "DejaVu-Sans-Mono",
               "-pointsize", "18", "-fill", "white", "-stroke", "black", "-strokewidth", "0.5"]
    for index, glyph in enumerate(glyphs):
        command += ["-annotate", f"+{index * GLYPH_WIDTH + 1}+24", glyph]
    with tempfile.TemporaryDirectory() as folder:
        png_path = os.path.join(folder, "fps.png")
        subprocess.run(command + ["-define", "png:exclude-chunks=date,time", "PNG32:" + png_path], check=True)
        write_padded_png_table(out_path, "tools/make-fps-glyphs.py", "kFpsGlyphsPng", png_path, LENGTH)


if __name__ == "__main__":
    main(sys.argv[1])
