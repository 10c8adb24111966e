#!/usr/bin/env python3
"""Checks that every engine library links with only the libraries it declares.

For each library of a build (static, or shared where the build makes the engine's libraries so), every symbol it leaves undefined and that another library of
the project defines must be defined by one of its declared dependencies (directly or through
theirs). A library that needs one it does not declare links only where something else happens to
bring that one along; this fails on it.

  tools/check-links.py build/sanitize
"""

import argparse
import importlib.util
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load_layers(root):
    spec = importlib.util.spec_from_file_location("check_includes", os.path.join(HERE, "check-includes.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.Layers(root, module.tracked_files(root))


def symbols(archive, *flags):
    out = subprocess.run(["nm", "--format=posix", *flags, archive], check=True, capture_output=True,
                         text=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        # Members print as "archive[member.o]:". Only global strong definitions count: weak ones (inline
        # functions, templates) stand in every library that uses them.
        if len(parts) >= 2 and not parts[0].endswith(":") and parts[1] in ("U", "T", "D", "B", "R"):
            found.add((parts[0], parts[1]))
    return found


# The C++ run-time's own symbols that a library of ours replaces on purpose (engine_utils reports a pure
# virtual call with its thread's message): any library's vtables may name them, and the run-time defines
# them wherever ours is not linked.
RUNTIME_REPLACEMENTS = {"__cxa_pure_virtual"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="a configured and built build folder")
    parser.add_argument("--root", default=os.path.join(HERE, ".."))
    options = parser.parse_args()
    layers = load_layers(os.path.abspath(options.root))

    archives = {}
    for folder, _, names in os.walk(options.build):
        for name in names:
            stem, suffix = os.path.splitext(name)
            library = stem[3:] if name.startswith("lib") and suffix in (".a", ".so") else None
            if library in layers.depends:
                archives[library] = os.path.join(folder, name)

    defined, undefined = {}, {}
    for library, archive in archives.items():
        table = symbols(archive)
        undefined[library] = {name for name, kind in table if kind == "U"}
        for name, kind in table:
            if kind != "U":
                defined.setdefault(name, set()).add(library)

    failures = []
    for library in sorted(archives):
        allowed = layers.closure(library, linked=True) | {library}
        for name in sorted(undefined[library] - RUNTIME_REPLACEMENTS):
            owners = defined.get(name, set())
            if owners and not owners & allowed:
                failures.append(f"{library} needs {name} from {', '.join(sorted(owners))} without depending on it")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"{len(failures)} symbol(s) come from undeclared libraries", file=sys.stderr)
        return 1
    print(f"links: {len(archives)} libraries, each with only its declared dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main())
