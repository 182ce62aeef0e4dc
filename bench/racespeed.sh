#!/usr/bin/env bash
# Whole-race speed: simulated seconds per wall second of `wildkart-sim race`
# (eight karts, three laps, 1/60 s a frame), each run pinned to one core.
# Given two harnesses, runs them alternately (A B A B ...) so that a busy
# machine weighs on both alike, and prints each run and the medians.
#   bench/racespeed.sh SIM_A [SIM_B] [--runs N] [--track T] [--core C] [--seed S]
# "whole" is sim_seconds / wall_seconds (boot to menu excluded, level load and
# the way back to the menu included); "race" is the race frames alone.
set -euo pipefail
SIMS=()
RUNS=5
TRACK=CityTrack1
CORE=14
SEED=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --core) CORE=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    -*) echo "racespeed.sh: unknown option $1" >&2; exit 2 ;;
    *) SIMS+=("$1"); shift ;;
  esac
done
[ ${#SIMS[@]} -ge 1 ] || { echo "racespeed.sh: give one or two wildkart-sim paths" >&2; exit 2; }

key() { grep -o "\"$1\":[-0-9.e+]*" <<<"$2" | head -1 | cut -d: -f2; }
. "$(dirname "$0")/median.sh"

declare -A WHOLE RACE
for ((run = 1; run <= RUNS; run++)); do
  for i in "${!SIMS[@]}"; do
    line=$(taskset -c "$CORE" "${SIMS[$i]}" race --track "$TRACK" --seed "$SEED" --json | head -1)
    sim=$(key sim_seconds "$line") wall=$(key wall_seconds "$line")
    rsim=$(key race_sim_seconds "$line") rwall=$(key race_wall_seconds "$line")
    whole=$(awk -v s="$sim" -v w="$wall" 'BEGIN {printf "%.1f", s / w}')
    race=$(awk -v s="$rsim" -v w="$rwall" 'BEGIN {printf "%.1f", s / w}')
    WHOLE[$i]+="$whole "
    RACE[$i]+="$race "
    printf 'run %d %s: whole %s sim-s/wall-s (%.1f s in %.2f s), race %s\n' "$run" "${SIMS[$i]}" "$whole" "$sim" "$wall" "$race"
  done
done
for i in "${!SIMS[@]}"; do
  w=$(tr ' ' '\n' <<<"${WHOLE[$i]}" | grep . | median)
  r=$(tr ' ' '\n' <<<"${RACE[$i]}" | grep . | median)
  printf 'median of %d, %s on core %s: whole %s, race %s sim-s/wall-s (%s)\n' "$RUNS" "$TRACK" "$CORE" "$w" "$r" "${SIMS[$i]}"
done
