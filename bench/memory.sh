#!/usr/bin/env bash
# Peak memory (VmHWM, MiB) of a race: the game's window racing for a while,
# and the harness's whole headless race, each with a warm store and cache
# and with a fresh one for every run. With --against the same is measured
# for another build's programs, runs alternating between the two, so that
# a busy machine weighs on both alike. Prints every run and the medians.
#   bench/memory.sh BUILD_DIR [--runs N] [--seconds S] [--track T]
#                   [--game PATH] [--sim PATH] [--against DIR] [--cores LIST]
# DIR holds a wildkart and a wildkart-sim. Needs DISPLAY for the window.
set -euo pipefail
BUILD=${1:?build folder}
shift
RUNS=3
SECONDS_IN_RACE=20
TRACK=CityTrack1
GAME=$BUILD/wildkart
SIM=$BUILD/wildkart-sim
AGAINST=""
CORES=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --seconds) SECONDS_IN_RACE=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    --sim) SIM=$2; shift 2 ;;
    --against) AGAINST=$2; shift 2 ;;
    --cores) CORES=$2; shift 2 ;;
    *) echo "memory.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
PIN=()
[ -n "$CORES" ] && PIN=(taskset -c "$CORES")

# Runs the game to the race, waits, prints its peak resident size in MiB.
windowed() {
  local game=$1 home=$2 pid line hwm="-"
  exec 3< <(XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache WILDKART_BENCH_RACE=$TRACK exec "${PIN[@]}" "$game" 2>&1)
  pid=$!
  while IFS= read -r -t 60 line <&3; do [[ $line == *"Start-up: race drawn"* ]] && break; done
  # Keep reading so that the game never blocks on a full pipe.
  timeout "$SECONDS_IN_RACE" cat <&3 >/dev/null || true
  hwm=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo -)
  kill -TERM "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  echo "$hwm"
}

# Peak resident size in MiB of a whole headless race.
headless() {
  local sim=$1 home=$2
  XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache /usr/bin/time -o "$WORK/time" -f %M \
    "${PIN[@]}" "$sim" race --track "$TRACK" >/dev/null 2>&1 || true
  echo $(($(tail -1 "$WORK/time") / 1024))
}

median() { sort -n | awk '{v[NR]=$1} END {if (!NR) {print "-"; exit}
  m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.0f MiB (%d-%d, n=%d)", m, v[1], v[NR], NR}'; }

# One round of the four measures for a pair of programs named `tag`.
round() {
  local tag=$1 game=$2 sim=$3 fresh
  windowed "$game" "$WORK/warm-$tag" >>"$WORK/$tag.window-warm"
  fresh=$(mktemp -d -p "$WORK"); windowed "$game" "$fresh" >>"$WORK/$tag.window-fresh"; rm -rf "$fresh"
  headless "$sim" "$WORK/warm-$tag" >>"$WORK/$tag.headless-warm"
  fresh=$(mktemp -d -p "$WORK"); headless "$sim" "$fresh" >>"$WORK/$tag.headless-fresh"; rm -rf "$fresh"
}

TAGS=(this)
declare -A GAMES=([this]=$GAME) SIMS=([this]=$SIM)
if [ -n "$AGAINST" ]; then
  TAGS+=(against)
  GAMES[against]=$AGAINST/wildkart
  SIMS[against]=$AGAINST/wildkart-sim
fi
# The warm stores: one race each first fills the store and cache.
for t in "${TAGS[@]}"; do
  windowed "${GAMES[$t]}" "$WORK/warm-$t" >/dev/null
  headless "${SIMS[$t]}" "$WORK/warm-$t" >/dev/null
done
for i in $(seq "$RUNS"); do
  for t in "${TAGS[@]}"; do round "$t" "${GAMES[$t]}" "${SIMS[$t]}"; done
done
for t in "${TAGS[@]}"; do
  name=$GAME
  [ "$t" = against ] && name=$AGAINST
  echo "$name ($TRACK, window ${SECONDS_IN_RACE} s into the race):"
  for m in window-warm window-fresh headless-warm headless-fresh; do
    printf '  %-15s %s   runs: %s\n' "$m" "$(median <"$WORK/$t.$m")" "$(tr '\n' ' ' <"$WORK/$t.$m")"
  done
done
