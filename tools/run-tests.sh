#!/usr/bin/env bash
# Sets up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/phase-times.sh"
phase setup
bash "$root/tools/setup.sh"
# The builds below write some 13 GB; a full disk shows as a compiler's write error, so say up front.
free_kb=$(df -Pk "$root" | awk 'NR == 2 {print $4}')
echo "== disk: $((free_kb / 1048576)) GB free under $root"
[ "$free_kb" -ge $((16 * 1048576)) ] || echo "== disk: under 16 GB free; the builds may not fit" >&2
# The tests' scratch files, and those of the programs they start, go in a folder of this run that goes
# with it, whatever a killed or crashed test leaves behind.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zubo-tests-XXXXXX")
export TMPDIR=$scratch
# The phase report's trap (tools/phase-times.sh) runs after, with the run's status.
trap 'status=$?; rm -rf "$scratch"; '"$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//" -e 's/\$?/$status/')" EXIT
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/sanitize"
phase build
# The engine's libraries are shared here: linked into each of some sixty test programs, they took over
# 25 GB of disk with the sanitizers' metadata, more than a CI machine may have free. Clang compiles
# this build: the tests' unoptimised, instrumented code in well under half GCC's time, the engine's
# in about the same.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUBO_SANITIZE=ON -DZUBO_ENGINE_LIBRARY_TYPE=SHARED \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Mesa draws on the calling thread: its rasteriser threads, a core's worth per GL test, oversubscribe the
# parallel run, and LeakSanitizer's scan at exit can crash on one being torn down.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# Mesa's shader disk cache keeps a writer thread until the process exits, when LeakSanitizer's scan
# can crash on it being torn down; the tests also leave the user's cache alone this way.
export MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
# LeakSanitizer's record of dynamic TLS blocks misreads one that starts 16 bytes into a page, and its scan at
# exit dies on it (tests/support/lsan_options.cpp, which every test program links); the programs the tests
# start go without the record too.
export LSAN_OPTIONS=${LSAN_OPTIONS:-intercept_tls_get_addr=0}
# Tests with real windows need an X display: without one, a virtual one (Xvfb) on a free display
# number serves this run and goes with it.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
fi
# A window test takes an X server of its own (tests/support/x_display.cpp): window tests run side by side
# instead of one after another on the shared display, each with its keyboard, pointer and screen.
export ZUBO_TEST_OWN_DISPLAY=${ZUBO_TEST_OWN_DISPLAY:-1}
phase tests
# A test that hangs is cut off: waiting for a dialog or a window nobody answers must not hold the run for
# CTest's default 25 minutes, twice.
timeout=${ZUBO_TEST_TIMEOUT:-600}
# LeakSanitizer's own scan at a started program's exit sometimes dies in its thread tracer ("Tracer caught
# signal 11"), a fault of the sanitizer, not of the program: a failed test runs once more.
# One test more than cores: program tests pace their frames in real time and script tests wait on the
# commands they start, so a test a core left 9 % of two cores idle.
"${display[@]}" ctest --test-dir "$build" --output-on-failure -j "$(($(nproc) + 1))" --timeout "$timeout" --repeat until-pass:2 "$@"
# The ThreadSanitizer pass's filters select only tests of the programs its build builds, read here
# where every program is built.
python3 "$root/tools/check-tsan-suites.py" "$build"
# The crash path once more in the players' build (optimised, without sanitizers): what an optimiser
# keeps or drops on the way to the dump is not what the sanitizer build shows.
optimised="$root/build/optimised"
phase "optimised build"
# Line tables and function names (-g1) are what the crash reports and the program's symbols read: full
# debug information took this build 11:49 instead of 8:37 cold on two cores, and twice the disk.
debug_info="-O2 -g1 -DNDEBUG"
cmake -S "$root" -B "$optimised" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBO_BUILD_BENCH=OFF -DZUBO_ENGINE_LIBRARY_TYPE=STATIC \
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$debug_info" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$debug_info" >/dev/null
cmake --build "$optimised" --target engine_crashreport_tests engine_client_tests zubo
phase "optimised crash tests"
# The player's program as it ships, with the engine inside it: the names it carries and offers.
"${display[@]}" ctest --test-dir "$optimised" --output-on-failure -j "$(nproc)" -L '^zubo_program_symbols$' "$@"
"${display[@]}" ctest --test-dir "$optimised" --output-on-failure -j "$(nproc)" -L '^engine_crashreport$' "$@"
"${display[@]}" ctest --test-dir "$optimised" --output-on-failure -j "$(nproc)" -L '^engine_client$' -R 'Crash' "$@"
# The suites whose tests run threads once more under ThreadSanitizer, in a build of their own (the
# driver's own threads in the window tests are not ours): tools/tsan-suites.txt names them.
tsan="$root/build/tsan"
phase "ThreadSanitizer build"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUBO_TSAN=ON -DZUBO_BUILD_BENCH=OFF >/dev/null
mapfile -t suites < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/tools/tsan-suites.txt")
mapfile -t targets < <(printf '%s\n' "${suites[@]}" | awk '{print $1}' | tr ',' '\n' | sort -u)
cmake --build "$tsan" --target "${targets[@]}"
phase "ThreadSanitizer tests"
# Boost.Lockfree's queues recycle their nodes in ways ThreadSanitizer cannot follow; the file says which.
tsan_options=${TSAN_OPTIONS:-halt_on_error=1:suppressions=$root/tests/support/tsan_lockfree_suppressions.txt}
# Each line's filters name its tests, and one CTest run takes them all, by their numbers in the whole
# list (-E numbers only what it keeps): a run per line (64 of them) left a core idle behind each line's
# last test, 3:33 against 2:58 cold on two cores.
selected=()
for suite in "${suites[@]}"; do
  read -r _ label tests excluded <<<"$suite"
  filters=(-L "$label")
  [ "${tests:--}" != "-" ] && filters+=(-R "$tests")
  [ -n "${excluded:-}" ] && filters+=(-E "$excluded")
  # Listed first, so that a failing listing stops the run (a process substitution's status is lost).
  listing=$(ctest --test-dir "$tsan" -N "${filters[@]}")
  chosen=$(sed -n 's/^ *Test *#[0-9]*: //p' <<<"$listing")
  if [ -z "$chosen" ]; then
    echo "== the ThreadSanitizer build has no test for the line: $suite" >&2
    exit 1
  fi
  mapfile -t -O "${#selected[@]}" selected <<<"$chosen"
done
numbers=$(ctest --test-dir "$tsan" -N | awk 'NR == FNR {wanted[$0]; next}
  match($0, /^ *Test *#[0-9]+: /) {number = $0; sub(/^ *Test *#/, "", number); sub(/:.*/, "", number)
                                   if (substr($0, RLENGTH + 1) in wanted) print number}' <(printf '%s\n' "${selected[@]}") - | paste -sd,)
# An empty list would run every test of the build.
if [ -z "$numbers" ] || [ "$(tr ',' '\n' <<<"$numbers" | wc -l)" -ne "$(printf '%s\n' "${selected[@]}" | sort -u | wc -l)" ]; then
  echo "== the ThreadSanitizer pass's tests are not found by their names" >&2
  exit 1
fi
TSAN_OPTIONS=$tsan_options ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" -I "0,0,0,$numbers"
