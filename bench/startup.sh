#!/usr/bin/env bash
# Start-up benchmark: launches the game's window several times and reports
# launch -> first frame drawn, -> menu drawn, -> first race frame (median and
# spread, in seconds), once with a fresh store and cache for every launch and
# once with a warm one. Reads the game's "Start-up: ..." log lines.
#   bench/startup.sh BUILD_DIR [--runs N] [--track T] [--game PATH]
# Needs DISPLAY. Pin it with taskset to compare runs on a busy machine.
set -euo pipefail
BUILD=${1:?build folder}
shift
RUNS=5
TRACK=CityTrack1
GAME=$BUILD/wildkart
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
MARKS=("first frame drawn" "menu drawn" "race drawn")

micros() { local t=${EPOCHREALTIME/./}; echo "${t#0}"; }

# One launch: prints the three times in milliseconds (or "-" for a mark never seen).
launch() {
  local home=$1 start line now pid
  local -A at=()
  start=$(micros)
  exec 3< <(XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache WILDKART_BENCH_RACE=$TRACK \
              ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} exec "$GAME" 2>&1)
  pid=$!
  while IFS= read -r -t 60 line <&3; do
    now=$(micros)
    for m in "${MARKS[@]}"; do
      [[ $line == *"Start-up: $m"* ]] && at[$m]=$(( (now - start) / 1000 ))
    done
    [ -n "${at["race drawn"]:-}" ] && break
  done
  kill -INT "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  local out=()
  for m in "${MARKS[@]}"; do out+=("${at[$m]:--}"); done
  echo "${out[*]}"
}

# "median (min-max)" of the numbers on stdin, in seconds.
summary() {
  sort -n | awk '{v[NR]=$1} END {if (NR==0) {print "-"; exit}
    m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2
    printf "%.2f s (%.2f-%.2f, n=%d)", m/1000, v[1]/1000, v[NR]/1000, NR}'
}

report() {
  local name=$1 file=$2 i=1
  for m in "${MARKS[@]}"; do
    printf '  %-8s launch -> %-18s %s\n' "$name" "$m" "$(awk -v c=$i '$c != "-" {print $c}' "$file" | summary)"
    i=$((i + 1))
  done
}

echo "start-up of $GAME, $RUNS launches each, race on $TRACK"
: >"$WORK/fresh" ; : >"$WORK/warm"
mkdir -p "$WORK/warmhome"
launch "$WORK/warmhome" >/dev/null  # fills the warm store and caches
for r in $(seq "$RUNS"); do
  # Alternate fresh and warm launches so that the machine's load hits both alike.
  rm -rf "$WORK/freshhome"; mkdir -p "$WORK/freshhome"
  launch "$WORK/freshhome" >>"$WORK/fresh"
  launch "$WORK/warmhome" >>"$WORK/warm"
done
report fresh "$WORK/fresh"
report warm "$WORK/warm"
