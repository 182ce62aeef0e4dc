#!/usr/bin/env bash
# A race's frame time at 1280x720 in "Very Low", desktop and web, taking
# turns run by run: the desktop game's window loop (wildkart-sim frames) and
# the web build in headless Chromium with SwiftShader (the browser test's
# first case, which prints the same figures). Prints each run's line.
#   bench/frametime.sh [RUNS]      (5; needs DISPLAY, build/ and build-web/)
# Pin it to compare runs on a busy machine, e.g. on two cores:
#   taskset -c 1,2 env LP_NUM_THREADS=2 bench/frametime.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
CACHE=${WK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/wildkart-build}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
for run in $(seq "$RUNS"); do
  printf 'desktop %s: ' "$run"
  "$ROOT/build/wildkart-sim" frames --quality low 2>/dev/null | grep '^race at'
  printf 'web %s: ' "$run"
  WK_WEB_DIR="$ROOT/build-web" NODE_PATH="$CACHE/npm/node_modules" \
    node --test --test-name-pattern='the page draws' "$ROOT/web/test/browser.test.js" 2>/dev/null | grep -o 'race at .*'
done
