#!/usr/bin/env python3
"""Makes the statistics glyph image with ImageMagick and writes it as a C++ byte table.

Glyphs "." onward, 12 x 32 pixels each, in one row of a 999 x 54 RGBA picture; the PNG is padded
with an ancillary chunk to its fixed length. Run once; the output is kept in the tree.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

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
        data = open(png_path, "rb").read()
    end = data.rindex(b"IEND") - 4
    room = LENGTH - len(data) - 12
    if room < 0:
        sys.exit(f"the picture is {len(data)} bytes, more than {LENGTH}")
    body = b"padding".ljust(room, b"\0")
    chunk = struct.pack(">I", room) + b"zbPd" + body + struct.pack(">I", zlib.crc32(b"zbPd" + body))
    data = data[:end] + chunk + data[end:]
    assert len(data) == LENGTH
    lines = ["// Made by tools/make-fps-glyphs.py with ImageMagick; not edited by hand.", "#pragma once", "",
             "#include <cstdint>", "", "namespace mirel2d {", "",
             f"inline constexpr uint8_t kFpsGlyphsPng[{LENGTH}] = {{"]
    for start in range(0, LENGTH, 20):
        lines.append("    " + ", ".join(str(b) for b in data[start:start + 20]) + ",")
    lines += ["};", "", "}  // namespace mirel2d", ""]
    open(out_path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
