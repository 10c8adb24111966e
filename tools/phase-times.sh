# Sourced by the CI scripts: `phase NAME` starts a phase and ends the one before. Each phase's time
# is printed as it ends; the outermost script that sources this prints the times of every phase
# of the run, its children's included, when it exits, after a failure as well, and fails the run when
# a phase, or the whole run ("all"), took longer than its budget (tools/phase-budgets.txt).
# shellcheck shell=bash

phase_name=""
phase_started=0

phase_clock() { echo "${EPOCHREALTIME/,/.}"; }

phase_format() { awk -v s="$1" 'BEGIN {s = int(s + 0.5); printf "%d min %02d s", s / 60, s % 60}'; }

phase_budgets=${ZUBO_PHASE_BUDGETS:-$(dirname "${BASH_SOURCE[0]}")/phase-budgets.txt}

# The budget of phase <name> in minutes (tools/phase-budgets.txt), or nothing.
phase_budget() {
  [ -f "$phase_budgets" ] || return 0
  awk -v name="$1" '!/^#/ && NF >= 2 {
      minutes = $NF; $NF = ""; sub(/[ \t]+$/, ""); if ($0 == name) print minutes }' "$phase_budgets"
}

# Ends the running phase; a nonzero <status> marks it failed. A phase over its budget is marked so too,
# and the run fails at its end.
phase_end() {
  [ -n "$phase_name" ] || return 0
  local name=$phase_name seconds budget
  [ "${1:-0}" -eq 0 ] || name="$name (failed)"
  seconds=$(awk -v a="$phase_started" -v b="$(phase_clock)" 'BEGIN {printf "%.1f", b - a}')
  printf '%s\t%s\n' "$name" "$seconds" >>"$ZUBO_PHASE_TIMES"
  echo "== $name: $(phase_format "$seconds")"
  budget=$(phase_budget "$phase_name")
  if [ -n "$budget" ] && awk -v s="$seconds" -v m="$budget" 'BEGIN {exit !(s > m * 60)}'; then
    printf 'over budget\t%s took %s, over its budget of %s min (%s)\n' "$phase_name" \
      "$(phase_format "$seconds")" "$budget" "$phase_budgets" >>"$ZUBO_PHASE_TIMES"
  fi
  phase_name=""
}

phase() {
  phase_end
  phase_name=$1
  phase_started=$(phase_clock)
}

phase_report() {
  local status=$1
  phase_end "$status"
  echo "== Phase times:"
  local name seconds total=0 over=()
  while IFS=$'\t' read -r name seconds; do
    if [ "$name" = "over budget" ]; then
      over+=("$seconds")
      continue
    fi
    printf '   %-32s %s\n' "$name" "$(phase_format "$seconds")"
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN {print a + b}')
  done <"$ZUBO_PHASE_TIMES"
  printf '   %-32s %s\n' "all" "$(phase_format "$total")"
  rm -f "$ZUBO_PHASE_TIMES"
  local whole
  whole=$(phase_budget all)
  if [ -n "$whole" ] && awk -v s="$total" -v m="$whole" 'BEGIN {exit !(s > m * 60)}'; then
    over+=("the run took $(phase_format "$total"), over its budget of $whole min ($phase_budgets)")
  fi
  if [ "${#over[@]}" -gt 0 ]; then
    printf '== Over budget: %s\n' "${over[@]}"
    [ "$status" -ne 0 ] || exit 1
  fi
}

if [ -z "${ZUBO_PHASE_TIMES:-}" ]; then
  ZUBO_PHASE_TIMES=$(mktemp)
  export ZUBO_PHASE_TIMES
  trap 'phase_report $?' EXIT
else
  # The outermost script reports; a child ends its last phase itself.
  trap 'phase_end $?' EXIT
fi
