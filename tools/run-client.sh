#!/usr/bin/env bash
# Sets up, builds the optimised client and runs it on the sample game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZUBO_BUILD_TESTS=OFF -DZUBO_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target zubo
cd "$root/samples"
exec "$root/build/release/engine/zbwin32/program/zubo" "$@"
