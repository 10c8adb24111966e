#!/usr/bin/env bash
# Fails when a C++ file strays from the house format (the root .clang-format). With file names,
# checks those; without, every C++ file git tracks (fixtures are data, such as shader headers).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/fixtures/*')
fi
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} C++ files in the house format"
