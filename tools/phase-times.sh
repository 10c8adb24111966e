# Sourced by the CI scripts: `phase NAME` starts a phase and ends the one before. Each phase's time
# is printed as it ends; the outermost script that sources this prints the times of every phase
# of the run, its children's included, when it exits, after a failure as well.
# shellcheck shell=bash

phase_name=""
phase_started=0

phase_clock() { echo "${EPOCHREALTIME/,/.}"; }

phase_format() { awk -v s="$1" 'BEGIN {s = int(s + 0.5); printf "%d min %02d s", s / 60, s % 60}'; }

# Ends the running phase; a nonzero <status> marks it failed.
phase_end() {
  [ -n "$phase_name" ] || return 0
  local name=$phase_name seconds
  [ "${1:-0}" -eq 0 ] || name="$name (failed)"
  seconds=$(awk -v a="$phase_started" -v b="$(phase_clock)" 'BEGIN {printf "%.1f", b - a}')
  printf '%s\t%s\n' "$name" "$seconds" >>"$ZUBO_PHASE_TIMES"
  echo "== $name: $(phase_format "$seconds")"
  phase_name=""
}

phase() {
  phase_end
  phase_name=$1
  phase_started=$(phase_clock)
}

phase_report() {
  phase_end "$1"
  echo "== Phase times:"
  local name seconds total=0
  while IFS=$'\t' read -r name seconds; do
    printf '   %-32s %s\n' "$name" "$(phase_format "$seconds")"
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN {print a + b}')
  done <"$ZUBO_PHASE_TIMES"
  printf '   %-32s %s\n' "all" "$(phase_format "$total")"
  rm -f "$ZUBO_PHASE_TIMES"
}

if [ -z "${ZUBO_PHASE_TIMES:-}" ]; then
  ZUBO_PHASE_TIMES=$(mktemp)
  export ZUBO_PHASE_TIMES
  trap 'phase_report $?' EXIT
else
  # The outermost script reports; a child ends its last phase itself.
  trap 'phase_end $?' EXIT
fi
