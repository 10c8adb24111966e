#!/usr/bin/env python3
"""Checks the include edges between the engine's libraries against their declared dependencies.

Every folder under engine/, platform/ and zorodero/ with a CMakeLists.txt is one library (its
CMakeLists.txt names it); a folder without one belongs to the library of the folder around it. An
include of another library's header is allowed only when the including library depends on the
included one, directly or through its dependencies, as the CMakeLists files declare. Anything
else runs upward (the included library depends on the includer) or sideways (neither depends on
the other); both fail, as does a cycle among the declared dependencies, and so does a declared
dependency on another of these libraries that no file of the declaring library includes: it would
lift the declaring library above the other one for nothing (a library linked for its definitions
alone is named after LINKS, and may not be included). Sources a folder builds into a program
(add_executable) sit above every library and are not checked.

The layers are printed, each library with its folder: a library with no dependencies among these is
on layer 0, every other one a layer above its highest dependency. A subsystem keeps its parts in one
folder (its interface, its module, its script module), so a library folder inside another one is a
part of the same subsystem: it is built on the library around it, or that library is built on it
(an interface, a decoder beneath it); a folder beneath the library around it that is no part of
that library's foundation fails.
Subsystem folders may depend on each other both ways: one's module uses another's interface, whose
module uses the first one's interface.

  tools/check-includes.py          fails (exit 1) on every include the layering forbids
  tools/check-includes.py --list   also lists every include edge between libraries
"""

import argparse
import os
import re
import subprocess
import sys

ROOTS = ("engine", "platform", "zorodero")
CALL = re.compile(r"\b(zubo_library|zubo_interface_library|add_library|add_executable|target_link_libraries)"
                  r"\s*\(([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:' + "|".join(ROOTS) + r')/[^"]+)"')
KEYWORDS = {"DEPENDS", "LINKS", "PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}


def tracked_files(root):
    # Untracked files count too, so that a new file is checked before it is committed.
    out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", *ROOTS],
                         cwd=root, check=True, capture_output=True, text=True).stdout
    return sorted(set(line for line in out.splitlines() if os.path.isfile(os.path.join(root, line))))


def read_cmake(path):
    with open(path, encoding="utf-8") as handle:
        text = "\n".join(line.split("#", 1)[0] for line in handle)
    return [(name, args.split()) for name, args in CALL.findall(text)]


class Layers:
    def __init__(self, root, files):
        self.folder_library = {}
        self.cmake_folders = set(os.path.dirname(f) for f in files if os.path.basename(f) == "CMakeLists.txt")
        self.programs = set()
        self.links = {}
        self.link_only = {}
        for cmake in (f for f in files if os.path.basename(f) == "CMakeLists.txt"):
            folder = os.path.dirname(cmake)
            for call, args in read_cmake(os.path.join(root, cmake)):
                if not args:
                    continue
                if call == "add_executable":
                    self.programs.update(os.path.join(folder, a) for a in args[1:] if a.endswith(".cpp"))
                elif call == "target_link_libraries":
                    self.links.setdefault(args[0], []).extend(a for a in args[1:] if a not in KEYWORDS)
                else:
                    self.folder_library.setdefault(folder, args[0])
                    if call != "add_library":
                        depends = args[args.index("DEPENDS") + 1:] if "DEPENDS" in args else []
                        # Libraries linked but not included define what a lower library declares.
                        if "LINKS" in depends:
                            self.link_only.setdefault(args[0], []).extend(depends[depends.index("LINKS") + 1:])
                            depends = depends[:depends.index("LINKS")]
                        self.links.setdefault(args[0], []).extend(depends)
        libraries = set(self.folder_library.values())
        self.depends = {lib: sorted(set(d for d in self.links.get(lib, []) if d in libraries and d != lib))
                        for lib in libraries}

    def library_of(self, path):
        folder = os.path.dirname(path)
        while folder and folder not in self.cmake_folders:
            folder = os.path.dirname(folder)
        return self.folder_library.get(folder)

    def closure(self, library, linked=False):
        """The libraries below <library>; with linked, also those it links for their definitions."""
        edges = self.depends
        if linked:
            edges = {lib: deps + self.link_only.get(lib, []) for lib, deps in self.depends.items()}
        seen, stack = set(), list(edges.get(library, []))
        while stack:
            lib = stack.pop()
            if lib not in seen:
                seen.add(lib)
                stack.extend(edges.get(lib, []))
        return seen

    def cycles(self):
        return sorted(lib for lib in self.depends if lib in self.closure(lib))

    def layer_numbers(self):
        numbers = {}

        def number(lib, path=()):
            if lib not in numbers:
                below = [d for d in self.depends.get(lib, []) if d not in path]
                numbers[lib] = 1 + max((number(d, path + (lib,)) for d in below), default=-1)
            return numbers[lib]

        for lib in self.depends:
            number(lib)
        return numbers


def folders_apart_from_their_outer(layers, numbers):
    """Library folders beneath the library of the folder around them that it is not built on either."""
    for folder, library in sorted(layers.folder_library.items()):
        outer = os.path.dirname(folder)
        while outer and outer not in layers.folder_library:
            outer = os.path.dirname(outer)
        if not outer:
            continue
        around = layers.folder_library[outer]
        if numbers[library] < numbers[around] and library not in layers.closure(around):
            yield folder, outer


def include_edges(root, files, layers):
    for path in files:
        if not path.endswith((".h", ".cpp")) or path in layers.programs:
            continue
        source = layers.library_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                match = INCLUDE.match(line)
                if match:
                    target = layers.library_of(match.group(1))
                    if source and target and source != target:
                        yield path, number, source, target


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="list every include edge between libraries")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    options = parser.parse_args()
    root = os.path.abspath(options.root)
    files = tracked_files(root)
    layers = Layers(root, files)

    failures = [f"dependency cycle through {lib}" for lib in layers.cycles()]
    edges = {}
    for path, number, source, target in include_edges(root, files, layers):
        edges[(source, target)] = edges.get((source, target), 0) + 1
        if target in layers.closure(source):
            continue
        kind = "upward" if source in layers.closure(target) else "undeclared"
        failures.append(f"{path}:{number}: {kind} include: {source} includes {target} without depending on it")

    for library, depends in sorted(layers.depends.items()):
        failures.extend(f"{library} declares {dep}, which none of its files includes"
                        for dep in depends if (library, dep) not in edges)

    numbers = layers.layer_numbers()
    folder_of = {lib: folder for folder, lib in layers.folder_library.items()}
    for layer in range(max(numbers.values(), default=-1) + 1):
        print(f"layer {layer}: " + " ".join(f"{lib} ({folder_of[lib]})" for lib in sorted(numbers)
                                            if numbers[lib] == layer))
    failures.extend(f"{folder} sits inside {outer}, beneath its library, which is not built on it"
                    for folder, outer in folders_apart_from_their_outer(layers, numbers))
    if options.list:
        for (source, target), count in sorted(edges.items()):
            print(f"{source} -> {target} ({count})")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"{len(failures)} include(s), dependencies or folders break the layering", file=sys.stderr)
        return 1
    print(f"include edges: {len(edges)} between libraries, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
