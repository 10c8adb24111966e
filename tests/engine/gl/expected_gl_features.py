#!/usr/bin/env python3
"""The GL capability record that desktop OpenGL with a given extension string should give: the
desktop preset, then a flag for each listed extension that sets one, as the OpenGL ES and vendor
extensions define them. The record prints as 27 digits, flag 0 first.

usage: expected_gl_features.py --names < names     prints the record for the names read
       expected_gl_features.py LOG                 checks a client log: its "Extension" lines
                                                   against its "GL features" line; a log that
                                                   leaves the extension lines out (they come at
                                                   the verbose level) is checked against the
                                                   compatibility profile's extensions glxinfo
                                                   lists on the same display
"""

import re
import subprocess
import sys

FLAG_COUNT = 27
DESKTOP_PRESET = [0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 19, 20, 22, 23]
FLAGS = {
    "GL_OES_texture_cube_map": 0,
    "GL_OES_depth24": 1,
    "GL_OES_depth32": 2,
    "GL_OES_stencil8": 3,
    "GL_OES_texture_float": 4,
    "GL_OES_texture_half_float": 4,
    "GL_OES_texture_npot": 5,
    "GL_EXT_texture_filter_anisotropic": 6,
    "GL_OES_depth_texture": 7,
    "GL_ANGLE_depth_texture": 7,
    "GL_OES_packed_depth_stencil": 8,
    "GL_EXT_texture_format_BGRA8888": 9,
    "GL_APPLE_texture_2D_limited_npot": 10,
    "GL_EXT_texture_lod_bias": 11,
    "GL_EXT_blend_minmax": 12,
    "GL_APPLE_texture_format_BGRA8888": 13,
    "GL_OES_EGL_image_external": 14,
    "GL_NV_texture_npot_2D_mipmap": 15,
    "GL_EXT_texture_storage": 16,
    "GL_NV_pixel_buffer_object": 17,
    "GL_NV_bgr": 18,
    "GL_NV_texture_border_clamp": 20,
    "GL_OES_texture_stencil8": 21,
    "GL_EXT_texture_border_clamp": 22,
    "GL_OES_texture_border_clamp": 23,
}


def record(names):
    flags = [0] * FLAG_COUNT
    for flag in DESKTOP_PRESET:
        flags[flag] = 1
    for name in names:
        if name in FLAGS:
            flags[FLAGS[name]] = 1
    return "".join(str(flag) for flag in flags)


def glxinfo_extensions():
    """The names under "OpenGL extensions:" (the compatibility profile's) in glxinfo's report."""
    out = subprocess.run(["glxinfo"], capture_output=True, text=True).stdout
    block = out.split("\nOpenGL extensions:\n", 1)
    if len(block) < 2:
        return []
    lines = []
    for line in block[1].split("\n"):
        if not line.startswith(" "):
            break
        lines.append(line)
    return [name.strip() for name in " ".join(lines).split(",") if name.strip()]


def check_log(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    names = re.findall(r"\] Extension (\S+)$", text, re.M) or glxinfo_extensions()
    logged = re.findall(r"\] GL features ([01]+)$", text, re.M)
    if not names or not logged:
        print("%d extension lines, %d feature lines" % (len(names), len(logged)))
        return 1
    # Each context set-up walks the same string again.
    expected = record(names)
    if set(logged) != {expected}:
        print("logged %s, expected %s" % (" ".join(sorted(set(logged))), expected))
        return 1
    print("GL features %s from %d extensions" % (expected, len(names)))
    return 0


def main():
    if sys.argv[1:] == ["--names"]:
        print(record(sys.stdin.read().split()))
        return 0
    return check_log(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
