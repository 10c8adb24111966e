#!/usr/bin/env bash
# What the unity build hides, checked by the compiler's front end alone (no code is generated):
#  batches: the units of every target the real build splits into several batches, compiled as one
#           batch: internal names that clash (helpers in anonymous namespaces, macros) fail here,
#           wherever the real batches happen to fall. (A target of one batch is checked by the
#           build itself.) A few minutes on two cores: .ci/run runs it.
#  units:   every unit compiled on its own, without precompiled headers: a missing include fails
#           here. As costly as a per-file build (each unit parses its headers again), so it is run
#           by hand before a merge, not in CI.
#   tools/check-units.sh [-j JOBS] [batches|units|all]     (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
what=${1:-all}
case "$what" in
  batches | units | all) ;;
  *) echo "usage: $0 [-j JOBS] [batches|units|all]" >&2; exit 2 ;;
esac

# Runs the compile commands of <build> whose source matches <pattern> with -fsyntax-only; with
# <least>, only those of sources that include more than that many units.
check() {
  local build=$1 pattern=$2 least=${3:-0}
  python3 - "$build/compile_commands.json" "$pattern" "$jobs" "$least" <<'EOF'
import concurrent.futures, json, re, shlex, subprocess, sys

commands, pattern, jobs, least = json.load(open(sys.argv[1])), re.compile(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])

def units(path):
    with open(path) as source:
        return sum(1 for line in source if line.startswith("#include"))

def run(entry):
    words = shlex.split(entry["command"])
    words = words[words.index(next(w for w in words if re.search(r"(^|/)(c\+\+|g\+\+|gcc|cc|clang\+\+(-[0-9]+)?)$", w))):]
    # Clang reads a precompiled header only when told to, and none is built here: the header's text
    # is included instead, as GCC does when it finds none.
    while "-include-pch" in words:
        at = words.index("-include-pch")
        del words[at - 1:at + 3]
    out = words.index("-o")
    words[out:out + 2] = ["-fsyntax-only"]
    result = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr

failed = 0
chosen = [entry for entry in commands if pattern.search(entry["file"]) and (least == 0 or units(entry["file"]) > least)]
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, errors in pool.map(run, chosen):
        if status != 0:
            failed += 1
            print(f"FAILED {source}\n{errors}", flush=True)
print(f"{len(chosen) - failed} of {len(chosen)} units pass")
sys.exit(1 if failed else 0)
EOF
}

# Configures <build> and makes the generated sources and headers the units include, by their own
# commands alone (as targets, they would first wait for the libraries their programs link).
configure() {
  # Clang's front end: 86 s against GCC's 107 s for the batches on two cores.
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        "${@:2}" >/dev/null
  local generated
  generated=$(ninja -C "$1" -t targets all |
    awk -F': ' '$2 ~ /CUSTOM_COMMAND/ && $1 !~ /^\// && $1 ~ /\.(h|hh|hpp|inc|c|cc|cpp|cxx)$/ {print $1}')
  # Generators such as bison expect their output folders to exist.
  local output
  for output in $generated; do mkdir -p "$1/$(dirname "$output")"; done
  # shellcheck disable=SC2086
  (cd "$1" && ninja -t commands -s $generated | awk '!seen[$0]++' | bash >/dev/null)
}

status=0
if [ "$what" != units ]; then
  configure "$root/build/check-one-batch" -DZUBO_UNITY_BUILD=ON -DZUBO_UNITY_BATCH_SIZE=0
  batch_size=$(sed -nE 's/^set\(ZUBO_UNITY_BATCH_SIZE ([0-9]+) CACHE.*/\1/p' "$root/cmake/ZuboBuildSpeed.cmake")
  echo "Each target of more than $batch_size units in one batch:"
  check "$root/build/check-one-batch" '/Unity/unity_[0-9]+_cxx\.cxx$' "$batch_size" || status=1
fi
if [ "$what" != batches ]; then
  configure "$root/build/check-per-file" -DZUBO_UNITY_BUILD=OFF
  echo "Each unit on its own:"
  check "$root/build/check-per-file" '\.(c|cpp|cc)$' || status=1
fi
exit "$status"
