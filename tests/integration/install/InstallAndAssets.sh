#!/usr/bin/env bash
# An installed game runs from anywhere, even with its prefix moved, and
# WILDKART_ASSETS points the game at another assets folder:
#   InstallAndAssets.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/wildkart bin/wildkart-sim share/wildkart/assets/Globals.txt share/applications/wildkart.desktop \
         share/icons/hicolor/scalable/apps/wildkart.svg; do
  [ -e "$scratch/prefix/$f" ] || fail "cmake --install left out $f"
done
grep -q '^Exec=wildkart$' "$scratch/prefix/share/applications/wildkart.desktop" || fail "desktop entry runs no wildkart"
mv "$scratch/prefix" "$scratch/moved"
out=$(cd / && XDG_DATA_HOME="$scratch/store" "$scratch/moved/bin/wildkart-sim" boot 2>&1) || fail "installed boot: $out"
grep -q "boot: menu reached" <<<"$out" || fail "the installed game did not reach the menu: $out"

# A copy of the assets with a track whose path crosses itself.
cp -r "$scratch/moved/share/wildkart/assets" "$scratch/assets"
sed -i 's/^C07 .*/C07 [0.0, -400.0, 2.0, 18]/' "$scratch/assets/tracks/CityTrack1.txt"
set +e
out=$(WILDKART_ASSETS="$scratch/assets" "$scratch/moved/bin/wildkart-sim" shot --scene track --track CityTrack1 \
      --out "$scratch/x.png" 2>&1)
status=$?
set -e
[ $status -eq 1 ] || fail "a bad track should fail the shot with status 1, not $status: $out"
grep -q "$scratch/assets/tracks/CityTrack1.txt" <<<"$out" || fail "the message names the track file: $out"
echo "installed game and WILDKART_ASSETS: ok"
