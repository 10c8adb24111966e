#!/usr/bin/env python3
"""Holds the GL layer's extension list (engine/gl/gl_extension_loaders.txt) to the Khronos headers
of Debian's libgles-dev and libgl-dev: every function of a row is declared inside that extension's
block of one of the headers (or, where the headers dropped it, in the extension's requirements in
the Khronos registry gl.xml), and every core entry a row writes is declared by one of them.

usage: gl_extension_list_check.py LOADERS_TXT GL_XML
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from generate_gl_tables import strip_suffix  # noqa: E402

EXTENSION_HEADERS = ["/usr/include/GLES/gl.h", "/usr/include/GLES/glext.h", "/usr/include/GLES2/gl2ext.h",
                     "/usr/include/GL/glext.h"]
CORE_HEADERS = EXTENSION_HEADERS + ["/usr/include/GL/gl.h", "/usr/include/GLES2/gl2.h",
                                    "/usr/include/GLES3/gl3.h", "/usr/include/GLES3/gl32.h"]
# Extensions of NVIDIA's Tegra drivers that were never registered with Khronos.
UNREGISTERED = {"GL_NV_3dvision_settings", "GL_NV_texture_array", "GL_NV_bgr"}

DECLARATION = re.compile(r"\b(gl[A-Za-z0-9_]+)\s*\(")
BLOCK = re.compile(r"^#ifndef (GL_\w+)\n#define \1 1\n(.*?)^#endif /\* \1 \*/", re.M | re.S)


def read_headers(paths):
    """{extension: functions declared in its blocks} and every function declared anywhere."""
    blocks = {}
    declared = set()
    for path in paths:
        try:
            text = open(path, encoding="latin-1").read()
        except FileNotFoundError:
            continue
        for name, body in BLOCK.findall(text):
            blocks.setdefault(name, set()).update(DECLARATION.findall(body))
        declared.update(DECLARATION.findall(text))
    return blocks, declared


def read_registry(path, blocks):
    """Adds the functions each extension of the registry requires."""
    for extension in ET.parse(path).getroot().find("extensions"):
        functions = blocks.setdefault(extension.get("name"), set())
        for require in extension.findall("require"):
            functions.update(command.get("name") for command in require.findall("command"))


def main():
    blocks, _ = read_headers(EXTENSION_HEADERS)
    read_registry(sys.argv[2], blocks)
    _, declared = read_headers(CORE_HEADERS)
    faults = []
    rows = 0
    names = set()
    for line in open(sys.argv[1]):
        fields = line.split("#", 1)[0].split()
        if not fields:
            continue
        rows += 1
        extension = fields[0]
        if extension in names:
            faults.append("%s is listed twice" % extension)
        names.add(extension)
        if fields[1] == "like":
            if fields[2] not in names:
                faults.append("%s shares the loader of %s, which no earlier row has" % (extension, fields[2]))
            continue
        if extension not in blocks and extension not in UNREGISTERED:
            faults.append("%s: no Khronos header has the extension" % extension)
        for token in fields[2:]:
            function, _, core = token.lstrip("=").partition(">")
            if token.startswith("="):
                core = strip_suffix(function)
            if extension in blocks and function not in blocks[extension]:
                faults.append("%s: %s is not a function of the extension" % (extension, function))
            if core and core not in declared:
                faults.append("%s: the core entry %s is no declared GL function" % (extension, core))
    if rows != 85:
        faults.append("%d rows, not 85" % rows)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
