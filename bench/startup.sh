#!/usr/bin/env bash
# Start-up benchmark: launches the game's window several times and reports
# launch -> first frame drawn, -> menu drawn, -> first race frame (median and
# spread, in seconds), once with a fresh store and caches (the game's and
# the GL driver's) for every launch and once with a warm one, alternating.
# Reads the game's "Start-up: ..." lines, which carry the time since the
# process began, and its "Start-up step: ..." lines, whose medians it
# prints as the breakdown of where the time goes. Given several --game
# programs (a before and an after), it takes turns with them launch by
# launch, each with its own warm store.
#   bench/startup.sh BUILD_DIR [--runs N] [--track T] [--game PATH]...
# Needs DISPLAY. Pin it with taskset to compare runs on a busy machine.
set -euo pipefail
BUILD=${1:?build folder}
shift
RUNS=5
TRACK=CityTrack1
GAMES=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --game) GAMES+=("$2"); shift 2 ;;
    *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#GAMES[@]} -gt 0 ] || GAMES=("$BUILD/wildkart")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
MARKS=("first frame drawn" "menu drawn" "race drawn")

# Microseconds now, without starting a process (a fork a line would lag
# behind the game's output).
micros() { now=${EPOCHREALTIME/./}; }

# One launch: appends the three times in milliseconds (or "-" for a mark
# never seen) to MARKS_FILE and the step lines to STEPS_FILE.
launch() {
  local game=$1 home=$2 marks_file=$3 steps_file=$4 start now line pid m
  local -A at=()
  micros; start=$now
  exec 3< <(XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache WILDKART_BENCH_RACE=$TRACK \
              ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} exec "$game" 2>&1)
  pid=$!
  while IFS= read -r -t 60 line <&3; do
    micros
    case $line in
      "Start-up step: "*) echo "${line#Start-up step: }" >>"$steps_file"; continue ;;
      "Start-up: "*) ;;
      *) continue ;;
    esac
    for m in "${MARKS[@]}"; do
      [[ $line == "Start-up: $m"* ]] || continue
      # The game's own count from its process start, else the time read here.
      if [[ $line =~ \(([0-9]+)\ ms\ after\ launch\) ]]; then at[$m]=${BASH_REMATCH[1]}
      else at[$m]=$(( (now - start) / 1000 )); fi
    done
    [ -n "${at["race drawn"]:-}" ] && break
  done
  kill -INT "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  local out=()
  for m in "${MARKS[@]}"; do out+=("${at[$m]:--}"); done
  echo "${out[*]}" >>"$marks_file"
  echo "--" >>"$steps_file"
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

# The median of each step over the launches, in the order of the first
# launch: a step is named without its numbers ("frame 195 of Game" ->
# "frame of Game"), the second of a name in a launch is "... #2".
breakdown() {
  local name=$1 file=$2
  echo "  $name, where the time goes (median ms of each step over the launches):"
  awk '
    $0 == "--" { delete seen; next }
    {
      ms = $(NF - 1); $NF = ""; $(NF - 1) = ""
      key = $0; gsub(/[0-9]+ /, "", key); gsub(/ +$/, "", key)
      n = ++seen[key]; if (n > 1) key = key " #" n
      if (!(key in count)) order[++keys] = key
      v[key, ++count[key]] = ms
    }
    END {
      for (k = 1; k <= keys; k++) {
        key = order[k]; c = count[key]
        for (i = 1; i <= c; i++) a[i] = v[key, i]
        for (i = 2; i <= c; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
        m = c % 2 ? a[(c+1)/2] : (a[c/2] + a[c/2+1]) / 2
        printf "    %-34s %7.1f  (n=%d)\n", key, m, c
      }
    }' "$file"
}

echo "start-up, $RUNS launches each, race on $TRACK"
for g in "${!GAMES[@]}"; do
  mkdir -p "$WORK/$g/warmhome"
  launch "${GAMES[$g]}" "$WORK/$g/warmhome" "$WORK/$g/ignored" "$WORK/$g/ignored.steps"  # fills the warm store and caches
done
for r in $(seq "$RUNS"); do
  # Alternate fresh and warm launches (and the programs) so that the
  # machine's load hits them all alike.
  for g in "${!GAMES[@]}"; do
    rm -rf "$WORK/$g/freshhome"; mkdir -p "$WORK/$g/freshhome"
    launch "${GAMES[$g]}" "$WORK/$g/freshhome" "$WORK/$g/fresh" "$WORK/$g/fresh.steps"
    launch "${GAMES[$g]}" "$WORK/$g/warmhome" "$WORK/$g/warm" "$WORK/$g/warm.steps"
  done
done
for g in "${!GAMES[@]}"; do
  echo "${GAMES[$g]}:"
  report fresh "$WORK/$g/fresh"
  report warm "$WORK/$g/warm"
  # (A program that says nothing of its steps has no breakdown.)
  for mode in fresh warm; do
    if grep -qv "^--$" "$WORK/$g/$mode.steps"; then breakdown "$mode" "$WORK/$g/$mode.steps"; fi
  done
done
