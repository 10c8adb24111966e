#!/usr/bin/env bash
# Writes the client's own grab of logic frame N of the sample game, run by the given client build with a fixed
# frame time, to a PNG file; builds nothing. Two builds' grabs of one frame compare pixel for pixel.
#   tools/sample-grab.sh PROGRAM FRAME OUT.png [SAMPLES]
# PROGRAM: a built zubo (e.g. build/release/engine/zbwin32/program/zubo); SAMPLES: the game folder to copy
# (samples/ beside this script by default). Runs under xvfb-run when there is no DISPLAY. SAMPLE_GRAB_LOG=FILE
# keeps the run's log there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 3 ]; then
  sed -n '2,7p' "$0" >&2
  exit 2
fi
program=$(realpath "$1")
frame=$2
out=$(realpath -m "$3")
samples=${4:-$root/samples}
case $frame in '' | *[!0-9]*)
  echo "sample-grab: the frame must be a whole number: $frame" >&2
  exit 2
  ;;
esac
[ -x "$program" ] || {
  echo "sample-grab: no program at $program" >&2
  exit 2
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/sample-grab-XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
game=$scratch/sample
cp -r "$samples" "$game"
rm -rf "$game/log" "$game"/snap*.bmp
# One grab of the frame; every frame steps the game by the same time (client/FixedFrameTime, the UI's
# mirelui/FixedFrameStep), whatever the wall clock says.
sed -i "s|<client|<client CaptureStart='$frame' CaptureInterval='1' CaptureCount='1' FixedFrameTime='16.6666667' ForcedDisplay='True'|" \
  "$game/zubo.xml"
sed -i "s|</lmq3d>|\t<mirelui FixedFrameStep='0.0166666667'/>\n</lmq3d>|" "$game/zubo.xml"
wrapper=()
[ -n "${DISPLAY:-}" ] || wrapper=(xvfb-run -a -s "-screen 0 1280x800x24")
setsid bash -c 'cd "$0" && exec "$@"' "$game" env TMPDIR="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch" \
  "${wrapper[@]}" "$program" >"$scratch/stdout.txt" 2>&1 &
pid=$!
# Ten minutes at most: a sanitizer build on a loaded machine is slow.
for _ in $(seq 1200); do
  if grep -q "sample: captured at frame" "$game/log/log.txt" 2>/dev/null && [ -s "$game/snap0000.bmp" ]; then
    convert "$game/snap0000.bmp" "$out"
    [ -z "${SAMPLE_GRAB_LOG:-}" ] || cp "$game/log/log.txt" "$SAMPLE_GRAB_LOG"
    grep "sample: captured at frame" "$game/log/log.txt" | head -1
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
echo "sample-grab: no grab of frame $frame; the log says:" >&2
tail -20 "$game/log/log.txt" >&2 2>/dev/null || cat "$scratch/stdout.txt" >&2
exit 1
