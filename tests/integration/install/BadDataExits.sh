#!/bin/sh
# The game started on data it cannot run with stops with status 1 and the
# message naming the file, line and key, and leaves the stored progress alone.
# Usage: BadDataExits.sh GAME SOURCE_ASSETS WORK_DIR
set -u
game=$1 assets=$2 work=$3
rm -rf "$work" && mkdir -p "$work/store/wildkart" || exit 2
cp -r "$assets" "$work/assets" || exit 2
sed -i 's/^FullScreenWidth .*/FullScreenWidth 0/' "$work/assets/Globals.txt"
printf 'kept progress\n' > "$work/store/wildkart/prefs.json"
WILDKART_ASSETS="$work/assets" XDG_DATA_HOME="$work/store" XDG_CACHE_HOME="$work/cache" ALSOFT_DRIVERS=null \
  timeout 120 "$game" > "$work/out.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; cat "$work/out.txt"; exit 1; }
grep -q "Start-up stopped: .*Globals.txt line [0-9]*: key FullScreenWidth" "$work/out.txt" ||
  { echo "FAIL: no message naming the file, line and key"; cat "$work/out.txt"; exit 1; }
[ "$(cat "$work/store/wildkart/prefs.json")" = "kept progress" ] || { echo "FAIL: the store was rewritten"; exit 1; }
echo "ok"
