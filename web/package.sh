#!/usr/bin/env bash
# Writes the page into OUT: the game's script and wasm from BUILD, the data
# package (assets, what the build baked, fonts: the CJK face cut to the
# characters the texts use),
# the page and its gzip copies for the server.
#   web/package.sh BUILD OUT     settings: WK_BRANDING, WK_JOVARRA_HOST
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
BRANDING=${WK_BRANDING:-None}
JOVARRA_HOST=${WK_JOVARRA_HOST:-}
CJK=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
LATIN=/usr/share/fonts/truetype/comfortaa

STAGE="$OUT/.stage"
rm -rf "$STAGE" && mkdir -p "$STAGE"
cp -r "$ROOT/assets" "$STAGE/assets"
# Build settings: the portal branding and the achievement host.
sed -i "s/^Branding .*/Branding $BRANDING/" "$STAGE/assets/Globals.txt"
[ -n "$JOVARRA_HOST" ] && sed -i "s/^JovarraHost .*/JovarraHost $JOVARRA_HOST/" "$STAGE/assets/SharedData.txt"

# Every character of the data texts and the sources, for the cut CJK face.
python3 - "$ROOT" >"$STAGE/chars.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = set(chr(c) for c in range(0x20, 0x7f))
for folder, pattern in (("assets", "**/*.txt"), ("src", "**/*.cpp"), ("src", "**/*.h")):
    for f in (root / folder).glob(pattern):
        chars.update(c for c in f.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x20)
print("".join(sorted(chars)))
PY
pyftsubset "$CJK" --font-number=0 --text-file="$STAGE/chars.txt" --output-file="$STAGE/cjk.ttf" \
  --layout-features='*' --no-hinting 2>/dev/null

python3 /usr/share/emscripten/tools/file_packager.py "$OUT/wildkart.data" --js-output="$OUT/wildkart-data.js" \
  --no-node --preload "$STAGE/assets@$ROOT/assets" "$BUILD/baked@$BUILD/baked" "$STAGE/cjk.ttf@$CJK" "$LATIN@$LATIN" >/dev/null
rm -rf "$STAGE"

if [ "$BUILD" != "$OUT" ]; then cp "$BUILD/wildkart.js" "$BUILD/wildkart.wasm" "$OUT/"; fi
cp "$ROOT/web/index.html" "$ROOT/web/page.js" "$OUT/"
for f in index.html page.js wildkart.js wildkart.wasm wildkart.data wildkart-data.js; do
  gzip -9 -k -f "$OUT/$f"
done
