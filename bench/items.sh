#!/usr/bin/env bash
# Item cost, before against after: runs each ItemsBench program given in
# turn, RUNS times (A B A B ...), each run pinned to CORE, and prints the
# median over the runs of each figure of its last line: the frame without
# items, with twenty live items and their ratio, in real and CPU time.
#   bench/items.sh [--runs N] [--core C] ITEMSBENCH...
set -euo pipefail
RUNS=5
CORE=0
PROGRAMS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --core) CORE=$2; shift 2 ;;
    *) PROGRAMS+=("$1"); shift ;;
  esac
done
[ ${#PROGRAMS[@]} -gt 0 ] || { echo "items.sh: name at least one ItemsBench program" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for run in $(seq "$RUNS"); do
  for i in "${!PROGRAMS[@]}"; do
    line=$(taskset -c "$CORE" "${PROGRAMS[$i]}" 2>/dev/null | grep '^items_frame_ms' || true)
    [ -n "$line" ] || { echo "items.sh: ${PROGRAMS[$i]} printed no figures" >&2; exit 1; }
    echo "run $run ${PROGRAMS[$i]}: $line" >&2
    # real-without real-with real-ratio cpu-without cpu-with cpu-ratio
    echo "$line" | sed -E 's/[^0-9.+-]+/ /g' | awk '{print $1, $2, $4, $5, $6, $7}' >> "$WORK/$i"
  done
done
. "$(dirname "$0")/median.sh"
for i in "${!PROGRAMS[@]}"; do
  f=$WORK/$i
  printf '%s (median of %d runs on core %s)\n' "${PROGRAMS[$i]}" "$RUNS" "$CORE"
  printf '  real: %s ms without items, %s ms with 20 live items, %s%%\n' \
    "$(cut -d' ' -f1 "$f" | median)" "$(cut -d' ' -f2 "$f" | median)" "$(cut -d' ' -f3 "$f" | median)"
  printf '  cpu:  %s ms without items, %s ms with 20 live items, %s%%\n' \
    "$(cut -d' ' -f4 "$f" | median)" "$(cut -d' ' -f5 "$f" | median)" "$(cut -d' ' -f6 "$f" | median)"
done
