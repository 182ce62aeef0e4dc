#!/usr/bin/env bash
# Frame time of a real race as the harness draws it: a long race shot minus
# a short one, over the frames between, so that start-up and track building
# cancel out. Runs are pinned to the given cores (llvmpipe gets as many
# threads) and alternate long and short; prints every pair and the medians
# of the wall time and of the processor time (user + system, every thread)
# a frame.
#   bench/shotframe.sh BUILD_DIR [--cores LIST] [--runs N] [--quality low|high]
#                      [--short S] [--long S] [--track T] [--split] [--sim PATH]
#                      [--against OTHER_SIM]
# --against alternates each run with another harness binary (before/after)
# and prints both medians. e.g. bench/shotframe.sh build --cores 3,4 --runs 5
set -euo pipefail
BUILD=${1:?build folder}
shift
CORES=0,1
RUNS=5
QUALITY=low
SHORT=5
LONG=25
TRACK=CityTrack1
SPLIT=()
SIM=$BUILD/wildkart-sim
OTHER=
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) CORES=$2; shift 2 ;;
    --runs) RUNS=$2; shift 2 ;;
    --quality) QUALITY=$2; shift 2 ;;
    --short) SHORT=$2; shift 2 ;;
    --long) LONG=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --split) SPLIT=(--split); shift ;;
    --sim) SIM=$2; shift 2 ;;
    --against) OTHER=$2; shift 2 ;;
    *) echo "shotframe.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
# Core count of a list such as 3,4 or 3-8.
count=0
IFS=, read -ra parts <<<"$CORES"
for p in "${parts[@]}"; do
  if [[ $p == *-* ]]; then count=$((count + ${p#*-} - ${p%-*} + 1)); else count=$((count + 1)); fi
done
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
export XDG_DATA_HOME=$OUT/data XDG_CACHE_HOME=$OUT/cache ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} LP_NUM_THREADS=$count

# Wall and processor seconds of one shot of S seconds by harness $2.
shot() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S' -o "$OUT/time" taskset -c "$CORES" "$2" shot --scene race --track "$TRACK" --follow 4 \
    "${SPLIT[@]}" --quality "$QUALITY" --seconds "$1" --out "$OUT/shot.png" >"$OUT/log" 2>&1 ||
    { cat "$OUT/log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" "$(awk '{print $1 + $2}' "$OUT/time")" | awk '{print $1 - $3, $4}'
}

. "$(dirname "$0")/median.sh"

frames=$(echo "($LONG - $SHORT) * 60" | bc)
sims=("$SIM")
[ -n "$OTHER" ] && sims+=("$OTHER")
declare -A results cpus
for ((i = 1; i <= RUNS; i++)); do
  for s in "${!sims[@]}"; do
    read -r long longCpu < <(shot "$LONG" "${sims[$s]}")
    read -r short shortCpu < <(shot "$SHORT" "${sims[$s]}")
    ms=$(echo "($long - $short) * 1000 / $frames" | bc -l)
    cpu=$(echo "($longCpu - $shortCpu) * 1000 / $frames" | bc -l)
    results[$s]+="$ms "
    cpus[$s]+="$cpu "
    printf 'run %d, %s: %.2fs - %.2fs over %d frames = %.2f ms a frame, processor %.2f ms a frame\n' "$i" \
      "${sims[$s]}" "$long" "$short" "$frames" "$ms" "$cpu"
    grep -o '[0-9]* draw calls, [0-9]* triangles' "$OUT/log" | tail -1 | sed 's/^/  last frame: /'
  done
done
for s in "${!sims[@]}"; do
  m=$(printf '%s\n' ${results[$s]} | median)
  c=$(printf '%s\n' ${cpus[$s]} | median)
  printf '%s: race %s%s, quality %s, cores %s (%d threads): median %.2f ms a frame, processor %.2f ms a frame, over %d runs\n' \
    "${sims[$s]}" "$TRACK" "${SPLIT:+ split}" "$QUALITY" "$CORES" "$count" "$m" "$c" "$RUNS"
done
