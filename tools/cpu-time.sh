#!/usr/bin/env bash
# A compiler and linker launcher that logs what each compile or link costs in CPU time, since a
# shared or loaded machine makes wall times unreliable: appends "user system output" (seconds, the
# output named after -o) to $ZUBO_CPU_TIME_LOG and answers the command's own status. Without the
# variable it only runs the command. tools/measure-build.sh sets it up.
#   cmake -DCMAKE_CXX_COMPILER_LAUNCHER=tools/cpu-time.sh -DCMAKE_CXX_LINKER_LAUNCHER=tools/cpu-time.sh ...
set -uo pipefail
if [ -z "${ZUBO_CPU_TIME_LOG:-}" ]; then
  exec "$@"
fi
output=-
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && output=$argument
  previous=$argument
done
report=$(mktemp "${TMPDIR:-/tmp}/cpu-time-XXXXXX")
/usr/bin/time -f "%U %S" -o "$report" "$@"
status=$?
# The last line: GNU time puts "Command exited with non-zero status" before it.
printf '%s %s\n' "$(tail -n 1 "$report")" "$output" >>"$ZUBO_CPU_TIME_LOG"
rm -f "$report"
exit "$status"
