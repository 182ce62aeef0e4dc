#!/usr/bin/env bash
# Runs each fuzz target for SECONDS, its corpus seeded from assets/:
#   fuzz/run.sh BUILD_DIR SECONDS
# A crash leaves its input in BUILD_DIR/fuzz-artifacts/ and fails the run.
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

seed() {  # seed TARGET: fills the target's seed folder
  local dir=$build/fuzz-seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case $1 in
    fuzz_data_text)
      # Same names in different folders: each kept under a number.
      local n=0
      while IFS= read -r f; do n=$((n + 1)); cp "$f" "$dir/$n-$(basename "$f")"; done < <(find "$root/assets" -name '*.txt')
      ;;
    fuzz_stored_progress)
      cp "$root/assets/Globals.txt" "$dir/progress.txt"
      printf '{"Save": "VersionNumber 1.0.0\\r\\nStars 3\\r\\nTrackRecords [#CityTrack1:99.5]\\r\\n"}' > "$dir/prefs.json"
      ;;
  esac
}

status=0
for target in fuzz_data_text fuzz_stored_progress; do
  seed "$target"
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus"
  printf '[wildkart] fuzzing %s for %ss\n' "$target" "$seconds" >&2
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$corpus" "$build/fuzz-seeds/$target" \
       > "$build/$target.log" 2>&1; then
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$target.log" >&2 || true
  fi
done
exit $status
