#!/usr/bin/env bash
# How karts keep to the road: on every track, N whole races (seeds S .. S+N-1)
# in one process; prints per track the karts that did not finish, the resets
# of all karts together, the most of one kart, and the mean winning time.
# Given two harnesses, prints both side by side, to compare a physics change.
#   bench/raceresets.sh SIM_A [SIM_B] [--repeat N] [--seed S] [--core C]
set -euo pipefail
SIMS=()
REPEAT=3
SEED=1
CORE=14
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) REPEAT=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --core) CORE=$2; shift 2 ;;
    -*) echo "raceresets.sh: unknown option $1" >&2; exit 2 ;;
    *) SIMS+=("$1"); shift ;;
  esac
done
[ ${#SIMS[@]} -ge 1 ] || { echo "raceresets.sh: give one or two wildkart-sim paths" >&2; exit 2; }
TRACKS=(CityTrack1 CityTrack3 FarmTrack3 JurassicTrack1 JurassicTrack2 JurassicTrack4 WesternTrack1 WesternTrack2 WesternTrack3)

# One line of figures from the JSON lines of one track's races.
summary() {
  awk '
    { n++
      line = $0
      while (match(line, /"finished":(true|false)/)) {
        if (substr(line, RSTART + 11, RLENGTH - 11) == "false") unfinished++
        line = substr(line, RSTART + RLENGTH)
      }
      line = $0
      while (match(line, /"resets":[0-9]+/)) {
        r = substr(line, RSTART + 9, RLENGTH - 9) + 0
        total += r
        if (r > most) most = r
        line = substr(line, RSTART + RLENGTH)
      }
      if (match($0, /"time":[-0-9.e+]+/)) win += substr($0, RSTART + 7, RLENGTH - 7)
    }
    END { printf "unfinished %d, resets %d (most %d), winner %.1f s", unfinished, total, most, n ? win / n : 0 }'
}

printf '%-15s' track
for s in "${SIMS[@]}"; do printf ' | %s' "$s"; done
printf '\n'
for t in "${TRACKS[@]}"; do
  printf '%-15s' "$t"
  for s in "${SIMS[@]}"; do
    printf ' | %s' "$(taskset -c "$CORE" "$s" race --track "$t" --seed "$SEED" --repeat "$REPEAT" --json | grep '^{' | summary)"
  done
  printf '\n'
done
