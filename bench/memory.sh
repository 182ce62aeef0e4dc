#!/usr/bin/env bash
# Peak memory (VmHWM, MiB): the game's window through a race for a while,
# and the harness headless (boot to the menu; a whole race when the harness
# has the command). Uses a warm store and cache.
#   bench/memory.sh BUILD_DIR [--seconds S] [--track T] [--game PATH] [--sim PATH]
set -euo pipefail
BUILD=${1:?build folder}
shift
SECONDS_IN_RACE=20
TRACK=CityTrack1
GAME=$BUILD/wildkart
SIM=$BUILD/wildkart-sim
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) SECONDS_IN_RACE=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    --sim) SIM=$2; shift 2 ;;
    *) echo "memory.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
export XDG_DATA_HOME=$HOME_DIR/data XDG_CACHE_HOME=$HOME_DIR/cache ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# Runs the game to the race, waits, prints its peak resident size in MiB.
windowed() {
  local pid line hwm="-"
  exec 3< <(WILDKART_BENCH_RACE=$TRACK exec "$GAME" 2>&1)
  pid=$!
  while IFS= read -r -t 60 line <&3; do [[ $line == *"Start-up: race drawn"* ]] && break; done
  # Keep reading so that the game never blocks on a full pipe.
  timeout "$SECONDS_IN_RACE" cat <&3 >/dev/null || true
  hwm=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo -)
  kill -INT "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  echo "$hwm"
}

windowed >/dev/null  # fills the cache
echo "windowed race on $TRACK, ${SECONDS_IN_RACE} s: $(windowed) MiB peak"
# Peak resident size in MiB of a harness command.
peak() { /usr/bin/time -o "$HOME_DIR/time" -f %M "$SIM" "$@" >/dev/null 2>&1 || true; echo $(($(tail -1 "$HOME_DIR/time") / 1024)); }
echo "headless boot to the menu: $(peak boot --seconds 20) MiB peak"
if "$SIM" 2>&1 | grep -q '^  race '; then
  echo "headless race on $TRACK: $(peak race --track "$TRACK") MiB peak"
fi
