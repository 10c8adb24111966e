"""The sample scene's background picture, a 960 x 600 uncompressed DDS without mipmaps: Python's zlib
writes it as a PNG, which ImageMagick's convert turns into the DDS."""
import os
import struct
import subprocess
import tempfile
import zlib

WIDTH, HEIGHT = 960, 600


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def sky_rows():
    """A sky from deep blue at the top to a pale haze at the horizon, the same across each row."""
    rows = bytearray()
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        colour = bytes(int(top + (bottom - top) * t + 0.5) for top, bottom in zip((40, 90, 170), (200, 220, 235)))
        rows.append(0)
        rows += colour * WIDTH
    return bytes(rows)


def write_background(path):
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(sky_rows(), 9))
    png += chunk(b"IEND", b"")
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "background.png")
        with open(picture, "wb") as f:
            f.write(png)
        subprocess.run(["convert", picture, "-define", "dds:compression=none", "-define", "dds:mipmaps=0", path],
                       check=True)
