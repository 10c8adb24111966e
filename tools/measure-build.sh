#!/usr/bin/env bash
# Measures what CI pays: a cold sanitizer build (compiler cache off, fresh build folder) and the
# full test run, both held to the given cores, then prints wall and CPU time, the slowest units,
# links and tests, and the CPU time of every compile and link (tools/cpu-time.sh) by folder.
#   tools/measure-build.sh [-c CORES] [-d BUILD_DIR] [-r] [-b] [-- EXTRA_CMAKE_ARGS...]
# CORES defaults to 0,1 (the two cores CI may have); BUILD_DIR to build/measure, removed first.
# -r prints the report of a measurement already made in BUILD_DIR; -b measures the build alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=0,1
build="$root/build/measure"
report_only=false
build_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    -c) cores=$2; shift 2 ;;
    -d) build=$(realpath -m "$2"); shift 2 ;;
    -r) report_only=true; shift ;;
    -b) build_only=true; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [-c CORES] [-d BUILD_DIR] [-r] [-b] [-- EXTRA_CMAKE_ARGS...]" >&2; exit 2 ;;
  esac
done

# Prints wall and CPU time from a /usr/bin/time -v report.
times() {
  awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} /Elapsed \(wall clock\)/ {w=$2}
    END {printf "  wall %s, CPU %.0f s (user %.0f s + system %.0f s)\n", w, u + s, u, s}' "$1"
}

# .ninja_log lines: start end mtime output hash (milliseconds), one per output of an edge; the
# newest entry per output counts. Test lists written at link time and absolute duplicates are
# outputs of the link edges and left out.
edges() {
  awk -F'\t' 'NR > 1 && $4 !~ /^\// && $4 !~ /\[/ {t[$4] = $2 - $1}
    END {for (o in t) printf "%8.1f s  %s\n", t[o] / 1000, o}' "$build/.ninja_log"
}
slowest() { edges | grep -E "$1" | sort -rn | awk 'NR <= 10'; }

jobs=$(taskset -c "$cores" nproc)
test_status=0
if ! $report_only; then
  export CCACHE_DISABLE=1
  rm -rf "$build"
  mkdir -p "$build"
  # Each compile's and link's CPU time, which a loaded machine inflates far less than its wall time.
  export ZUBO_CPU_TIME_LOG="$build/cpu-times.txt"
  launcher="$root/tools/cpu-time.sh"
  # The compilers the test command's sanitizer build takes (tools/run-tests.sh).
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUBO_SANITIZE=ON -DZUBO_ENGINE_LIBRARY_TYPE=SHARED \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_C_LINKER_LAUNCHER="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" "$@" >"$build/configure.log"

  taskset -c "$cores" /usr/bin/time -v -o "$build/build.time" \
    cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; exit 1; }

  if $build_only; then
    echo "$test_status" >"$build/test.status"
    : >"$build/test.log"
    : >"$build/test.time"
  fi
fi
if ! $report_only && ! $build_only; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  display=()
  if [ -z "${DISPLAY:-}" ]; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
  fi
  # The test servers outlive ctest by seconds and are nobody's children: reaped by the wrapper, their CPU counts.
  taskset -c "$cores" /usr/bin/time -v -o "$build/test.time" python3 "$root/tools/with-descendants.py" \
    "${display[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" >"$build/test.log" 2>&1 || test_status=$?
  echo "$test_status" >"$build/test.status"
fi
test_status=$(cat "$build/test.status" 2>/dev/null || echo 0)

unit_pattern='\.(o|gch)$'
link_pattern='\.(a|so)$|/[^./]+$'
mode=$(grep -oE 'ZUBO_UNITY_BUILD:BOOL=[A-Z]+' "$build/CMakeCache.txt" || echo "per file")
echo "Cold sanitizer build on cores $cores (-j $jobs), $(edges | grep -cE "$unit_pattern") compiles, $mode"
times "$build/build.time"
echo "Ten slowest units:"
slowest "$unit_pattern"
echo "Ten slowest links (test programs' links include listing their tests):"
slowest "$link_pattern"
echo "Summed times of the edges: compiles $(edges | grep -E "$unit_pattern" | awk '{s += $1} END {printf "%.0f s", s}'),\
 links $(edges | grep -E "$link_pattern" | awk '{s += $1} END {printf "%.0f s", s}')"
# cpu-times.txt lines: user system output, the newest per output counting.
if [ -s "$build/cpu-times.txt" ]; then
  awk -v units="$unit_pattern" '{t[$3] = $1 + $2}
    END {
      for (o in t) {
        kind = o ~ units ? "compiles" : "links"
        folder = o ~ /^tests\// ? "tests" : o ~ /^bench\// ? "bench" : "engine"
        sum[kind] += t[o]; by[folder] += t[o]; all += t[o]
      }
      printf "CPU time of the edges (GNU time): %.0f s (compiles %.0f s, links %.0f s); engine %.0f s, tests %.0f s,\
 bench %.0f s; on two cores at least %.1f min\n", all, sum["compiles"], sum["links"], by["engine"], by["tests"],
        by["bench"], all / 120
    }' "$build/cpu-times.txt"
  echo "Ten costliest units in CPU time:"
  awk '{t[$3] = $1 + $2} END {for (o in t) printf "%8.1f s  %s\n", t[o], o}' "$build/cpu-times.txt" |
    grep -E "$unit_pattern" | sort -rn | awk 'NR <= 10'
fi
if [ ! -s "$build/test.log" ]; then
  echo "Tests not run."
  exit 0
fi
echo "Test run on cores $cores (-j $jobs): $(grep -E 'tests passed|tests failed' "$build/test.log")"
times "$build/test.time"
echo "Ten slowest tests:"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$build/test.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | awk 'NR <= 10' |
  awk '{printf "%8.2f s  %s\n", $1, $2}'
exit "$test_status"
