#!/usr/bin/env python3
"""Makes the particle presets' soft white spot with ImageMagick and writes it as a C++ byte table.

A 32 x 32 RGBA picture, white in every pixel, its alpha a radial falloff from about 240 at the
centre to 0 at the border; the PNG is padded with an ancillary chunk to its fixed length. Run
once; the output is kept in the tree.
"""
import os
import subprocess
import sys
import tempfile

from png_byte_table import write_padded_png_table

SIZE, LENGTH = 32, 722


def main(out_path):
    with tempfile.TemporaryDirectory() as folder:
        png_path = os.path.join(folder, "spot.png")
        subprocess.run(["/usr/bin/convert", "-size", f"{SIZE}x{SIZE}", "xc:white", "(", "-size", f"{SIZE}x{SIZE}",
                        "radial-gradient:gray94-black", ")", "-alpha", "off", "-compose", "CopyOpacity",
                        "-composite", "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + png_path],
                       check=True)
        write_padded_png_table(out_path, "tools/make-particle-spot.py", "kParticleSpotPng", png_path, LENGTH)


if __name__ == "__main__":
    main(sys.argv[1])
