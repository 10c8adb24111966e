#!/usr/bin/env bash
# What the unity build hides, checked by the compiler's front end alone (no code is generated):
#  - every unit compiled on its own, without precompiled headers: a missing include fails here;
#  - every library's units compiled as one batch: internal names that clash (helpers in anonymous
#    namespaces, macros) fail here, wherever the batches of the real build happen to fall.
#   tools/check-units.sh [-j JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [ "${1:-}" = "-j" ]; then
  jobs=$2
fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

# Runs the compile commands of <build> whose source matches <pattern> with -fsyntax-only.
check() {
  local build=$1 pattern=$2
  python3 - "$build/compile_commands.json" "$pattern" "$jobs" <<'EOF'
import concurrent.futures, json, re, shlex, subprocess, sys

commands, pattern, jobs = json.load(open(sys.argv[1])), re.compile(sys.argv[2]), int(sys.argv[3])

def run(entry):
    words = shlex.split(entry["command"])
    words = words[words.index(next(w for w in words if re.search(r"(^|/)(c\+\+|g\+\+|gcc|cc|clang\+\+)$", w))):]
    out = words.index("-o")
    words[out:out + 2] = ["-fsyntax-only"]
    result = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr

failed = 0
chosen = [entry for entry in commands if pattern.search(entry["file"])]
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, errors in pool.map(run, chosen):
        if status != 0:
            failed += 1
            print(f"FAILED {source}\n{errors}", flush=True)
print(f"{len(chosen) - failed} of {len(chosen)} units pass")
sys.exit(1 if failed else 0)
EOF
}

# Generated sources the units include.
configure() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${@:2}" >/dev/null
  cmake --build "$1" --target engine_math3d_fixtures engine_gl_tables >/dev/null
}

status=0
configure "$root/build/check-per-file" -DZUBO_UNITY_BUILD=OFF
echo "Each unit on its own:"
check "$root/build/check-per-file" '\.(c|cpp)$' || status=1
configure "$root/build/check-one-batch" -DZUBO_UNITY_BUILD=ON -DZUBO_UNITY_BATCH_SIZE=0
echo "Each library's units in one batch:"
check "$root/build/check-one-batch" '/Unity/unity_[0-9]+_cxx\.cxx$' || status=1
exit "$status"
