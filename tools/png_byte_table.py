"""Writes a PNG that ImageMagick made as a C++ byte table of a fixed length.

The picture is padded to the length with an ancillary chunk ("zbPd") before its IEND, so the table's
size stays what the code that reads it expects whatever ImageMagick's compression gives.
"""
import struct
import sys
import zlib


def write_padded_png_table(out_path, tool, symbol, png_path, length):
    data = open(png_path, "rb").read()
    end = data.rindex(b"IEND") - 4
    room = length - len(data) - 12
    if room < 0:
        sys.exit(f"the picture is {len(data)} bytes, more than {length}")
    body = b"padding".ljust(room, b"\0")
    chunk = struct.pack(">I", room) + b"zbPd" + body + struct.pack(">I", zlib.crc32(b"zbPd" + body))
    data = data[:end] + chunk + data[end:]
    assert len(data) == length
    lines = [f"// Made by {tool} with ImageMagick; not edited by hand.", "#pragma once", "",
             "#include <cstdint>", "", "namespace mirel2d {", "",
             f"inline constexpr uint8_t {symbol}[{length}] = {{"]
    for start in range(0, length, 20):
        lines.append("    " + ", ".join(str(b) for b in data[start:start + 20]) + ",")
    lines += ["};", "", "}  // namespace mirel2d", ""]
    open(out_path, "w").write("\n".join(lines))
