#!/usr/bin/env python3
"""Makes the particle presets' soft white spot with ImageMagick and writes it as a C++ byte table.

A 32 x 32 RGBA picture, white in every pixel, its alpha a radial falloff from about 240 at the
centre to 0 at the border; the PNG is padded with an ancillary chunk to its fixed length. Run
once; the output is kept in the tree.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZE, LENGTH = 32, 722


def main(out_path):
    with tempfile.TemporaryDirectory() as folder:
        png_path = os.path.join(folder, "spot.png")
        subprocess.run(["/usr/bin/convert", "-size", f"{SIZE}x{SIZE}", "xc:white", "(", "-size", f"{SIZE}x{SIZE}",
                        "radial-gradient:gray94-black", ")", "-alpha", "off", "-compose", "CopyOpacity",
                        "-composite", "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + png_path],
                       check=True)
        data = open(png_path, "rb").read()
    end = data.rindex(b"IEND") - 4
    room = LENGTH - len(data) - 12
    if room < 0:
        sys.exit(f"the picture is {len(data)} bytes, more than {LENGTH}")
    body = b"padding".ljust(room, b"\0")
    chunk = struct.pack(">I", room) + b"zbPd" + body + struct.pack(">I", zlib.crc32(b"zbPd" + body))
    data = data[:end] + chunk + data[end:]
    assert len(data) == LENGTH
    lines = ["// Made by tools/make-particle-spot.py with ImageMagick; not edited by hand.", "#pragma once", "",
             "#include <cstdint>", "", "namespace mirel2d {", "",
             f"inline constexpr uint8_t kParticleSpotPng[{LENGTH}] = {{"]
    for start in range(0, LENGTH, 20):
        lines.append("    " + ", ".join(str(b) for b in data[start:start + 20]) + ",")
    lines += ["};", "", "}  // namespace mirel2d", ""]
    open(out_path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
