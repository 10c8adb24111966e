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
# <least>, only those of sources that include more than that many units, the largest first (the
# script bindings' batch alone is a fifth of the work).
# Targets whose precompiled header lists the same headers and whose flags agree but for include
# paths and the project's own macros (which those outside headers never read) share one header
# precompiled here: each target parsed the standard library, gtest and Python.h again, 1.3 s of
# the 1.7 s the smallest takes. The units are parsed whole as before; where GCC finds the shared
# header unfit it says so (-Winvalid-pch) and reads the headers themselves.
check() {
  local build=$1 pattern=$2 least=${3:-0}
  python3 - "$build" "$pattern" "$jobs" "$least" <<'EOF'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

build, pattern, jobs, least = sys.argv[1], re.compile(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
commands = json.load(open(os.path.join(build, "compile_commands.json")))
COMPILER = re.compile(r"(^|/)(c\+\+|g\+\+|gcc|cc|clang\+\+)$")
PROJECT_MACRO = re.compile(r"^-D(ZUBO_|FAKE_|BOOST_|TINYXML2_)")

def units(path):
    with open(path) as source:
        return [line.split('"')[1] for line in source if line.startswith("#include")]

def words_of(entry):
    words = shlex.split(entry["command"])
    words = words[words.index(next(w for w in words if COMPILER.search(w))):]
    out = words.index("-o")
    words[out:out + 2] = ["-fsyntax-only"]
    return words

def shared_header(words):
    """The key of the header <words> can share, with what makes it: flags, include paths, text."""
    if "-include" not in words or not words[words.index("-include") + 1].endswith("cmake_pch.hxx"):
        return None, None
    at = words.index("-include")
    with open(words[at + 1]) as text:
        headers = text.read()
    rest = words[:at] + words[at + 2:-1]
    flags = [w for w in rest if w not in ("-fsyntax-only", "-c") and not w.startswith("-I")
             and not PROJECT_MACRO.match(w)]
    key = hashlib.sha1(("\0".join(flags) + "\0" + headers).encode()).hexdigest()[:16]
    return key, (flags, [w for w in rest if w.startswith("-I")], headers)

def run(words, directory):
    result = subprocess.run(words, cwd=directory, capture_output=True, text=True)
    return result.returncode, result.stderr

chosen = []
for entry in commands:
    if pattern.search(entry["file"]):
        listed = units(entry["file"])
        if least == 0 or len(listed) > least:
            chosen.append((sum(os.path.getsize(unit) for unit in listed if os.path.exists(unit)), entry))
chosen = [entry for _, entry in sorted(chosen, key=lambda item: -item[0])]

groups = {}
for entry in chosen:
    key, making = shared_header(words_of(entry))
    if key:
        groups.setdefault(key, [making, 0])[1] += 1
folder = os.path.join(build, "check-shared-pch")
os.makedirs(folder, exist_ok=True)

def make_header(key):
    flags, paths, headers = groups[key][0]
    header = os.path.join(folder, key + ".hxx")
    with open(header, "w") as text:
        text.write(headers)
    # Without debug information (a check emits none): GCC takes the header alike, made a sixth sooner.
    words = [flag for flag in flags if not re.match(r"-g\d?$", flag)]
    status, _ = run(words[:1] + paths + words[1:] + ["-x", "c++-header", header, "-o", header + ".gch"], build)
    return key, header if status == 0 else None

def check_one(entry):
    words = words_of(entry)
    key, _ = shared_header(words)
    if made.get(key):
        words[words.index("-include") + 1] = made[key]
    status, errors = run(words, entry["directory"])
    return entry["file"], status, errors

# Making a header costs 2.5 parses of it: shared by fewer than three targets it saves nothing. One
# that fails to build leaves its targets to parse the headers as before.
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    made = dict(pool.map(make_header, [key for key, (_, users) in groups.items() if users > 2]))
failed = unfit = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, status, errors in pool.map(check_one, chosen):
        unfit += "check-shared-pch" in errors and "-Winvalid-pch" in errors
        if status != 0:
            failed += 1
            print(f"FAILED {source}\n{errors}", flush=True)
shared = sum(users for key, (_, users) in groups.items() if made.get(key))
print(f"{len(chosen) - failed} of {len(chosen)} units pass ({shared} through {sum(map(bool, made.values()))} shared"
      f" precompiled headers, {unfit} of which GCC found unfit)")
sys.exit(1 if failed else 0)
EOF
}

# Configures <build> and makes the generated sources and headers the units include, by their own
# commands alone (as targets, they would first wait for the libraries their programs link). With
# <least> set, only those the batches of more than that many units can reach: an output named by
# their units, by a header of the tree or listed as a unit itself (the test fixtures' numpy makers
# took 15 of the batch check's 35 s outside the compiler; a generated include still missing fails).
configure() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${@:2}" >/dev/null
  local generated
  generated=$(ninja -C "$1" -t targets all |
    awk -F': ' '$2 ~ /CUSTOM_COMMAND/ && $1 !~ /^\// && $1 ~ /\.(h|hh|hpp|inc|c|cc|cpp|cxx)$/ {print $1}')
  if [ -n "${least:-}" ]; then
    # shellcheck disable=SC2086
    generated=$(git -C "$root" ls-files -z '*.h' '*.hh' '*.hpp' '*.inc' '*.inl' '*.ipp' |
      python3 -c '
import json, os, re, sys
build, least, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
units = []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", entry["file"]):
        listed = [line.split("\"")[1] for line in open(entry["file"]) if line.startswith("#include")]
        if len(listed) > least:
            units += listed
texts = [open(os.path.join(root, header), errors="replace").read() for header in sys.stdin.read().split("\0") if header]
texts += [open(unit, errors="replace").read() for unit in units if os.path.exists(unit)]
text, units = "\n".join(texts), set(units)
for output in sys.argv[4:]:
    if os.path.basename(output) in text or os.path.join(build, output) in units:
        print(output)
' "$1" "$least" "$root" $generated)
  fi
  # Generators such as bison expect their output folders to exist.
  local output
  for output in $generated; do mkdir -p "$1/$(dirname "$output")"; done
  # shellcheck disable=SC2086
  (cd "$1" && ninja -t commands -s $generated | awk '!seen[$0]++' | bash >/dev/null)
}

status=0
if [ "$what" != units ]; then
  batch_size=$(sed -nE 's/^set\(ZUBO_UNITY_BATCH_SIZE ([0-9]+) CACHE.*/\1/p' "$root/cmake/ZuboBuildSpeed.cmake")
  least=$batch_size configure "$root/build/check-one-batch" -DZUBO_UNITY_BUILD=ON -DZUBO_UNITY_BATCH_SIZE=0
  echo "Each target of more than $batch_size units in one batch:"
  check "$root/build/check-one-batch" '/Unity/unity_[0-9]+_cxx\.cxx$' "$batch_size" || status=1
fi
if [ "$what" != batches ]; then
  configure "$root/build/check-per-file" -DZUBO_UNITY_BUILD=OFF
  echo "Each unit on its own:"
  check "$root/build/check-per-file" '\.(c|cpp|cc)$' || status=1
fi
exit "$status"
