#!/usr/bin/env bash
# The web build: ./wildkart web runs this.
#   web/build.sh build   the page in build-web/ (installs what it needs)
#   web/build.sh serve   build, then serve build-web/ on 127.0.0.1
#   web/build.sh tools   the browser test's tools (chromium, playwright-core)
#   web/build.sh test    build, then the browser test in headless Chromium
# SDL2 and Bullet are built from Debian's source packages with emcmake and
# kept under the cache folder, one folder per version of them and of
# emscripten, so that later builds and CI runs reuse them.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${WK_WEB_BUILD_DIR:-$ROOT/build-web}
CACHE=${WK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/wildkart-build}
JOBS=${WK_JOBS:-$(nproc)}
BRANDING=${WK_BRANDING:-None}
JOVARRA_HOST=${WK_JOVARRA_HOST:-}
PORT=${WK_WEB_PORT:-8080}

say() { printf '[wildkart web] %s\n' "$*" >&2; }
as_root() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Source packages need a deb-src entry for Debian 12's main archive.
ensure_sources() {
  local list=/etc/apt/sources.list.d/wildkart-src.sources
  if ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    say "adding a deb-src entry for Debian 12 ($list)"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
      as_root tee "$list" >/dev/null
    as_root apt-get update -qq
  fi
}

npm_tools() {
  mkdir -p "$CACHE/npm"
  if [ ! -d "$CACHE/npm/node_modules/acorn" ] || [ ! -d "$CACHE/npm/node_modules/playwright-core" ]; then
    say "installing acorn and playwright-core from npm into $CACHE/npm"
    (cd "$CACHE/npm" && { [ -f package.json ] || npm init -y >/dev/null; } &&
      npm install --no-audit --no-fund --silent acorn@8 playwright-core@1 >/dev/null)
  fi
}

# Debian's emscripten needs a writable copy of the cache it ships, and acorn.
emscripten_env() {
  apt_install emscripten dpkg-dev fonttools python3 gzip
  npm_tools
  EM_VERSION=$(dpkg-query -W -f='${Version}' emscripten)
  export EM_CACHE="$CACHE/emscripten-$EM_VERSION"
  if [ ! -f "$EM_CACHE/.copied" ]; then
    say "copying emscripten's cache to $EM_CACHE"
    rm -rf "$EM_CACHE" && mkdir -p "$(dirname "$EM_CACHE")"
    cp -r /usr/share/emscripten/cache "$EM_CACHE" && touch "$EM_CACHE/.copied"
  fi
  export NODE_PATH="$CACHE/npm/node_modules"
}

# SDL2 and Bullet for the web, from Debian's source packages.
third_party() {
  local sdl bullet
  sdl=$(apt-cache showsrc libsdl2 2>/dev/null | awk '/^Version:/{print $2; exit}')
  bullet=$(apt-cache showsrc bullet 2>/dev/null | awk '/^Version:/{print $2; exit}')
  if [ -z "$sdl" ] || [ -z "$bullet" ]; then ensure_sources
    sdl=$(apt-cache showsrc libsdl2 | awk '/^Version:/{print $2; exit}')
    bullet=$(apt-cache showsrc bullet | awk '/^Version:/{print $2; exit}')
  fi
  PREFIX="$CACHE/web-libs/sdl2-$sdl-bullet-$bullet-em-$EM_VERSION"
  [ -f "$PREFIX/.done" ] && return 0
  say "building SDL2 $sdl and Bullet $bullet for the web into $PREFIX"
  local work
  work=$(mktemp -d)
  rm -rf "$PREFIX"
  (cd "$work" && apt-get source -qq "libsdl2=$sdl" "bullet=$bullet" >/dev/null 2>&1)
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX")
  emcmake cmake -S "$work"/libsdl2-*/ -B "$work/sdl" "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$work/sdl.log" 2>&1 || { tail -30 "$work/sdl.log"; exit 1; }
  cmake --build "$work/sdl" -j "$JOBS" >>"$work/sdl.log" 2>&1 && cmake --install "$work/sdl" >>"$work/sdl.log" 2>&1 ||
    { tail -30 "$work/sdl.log"; exit 1; }
  emcmake cmake -S "$work"/bullet-*/ -B "$work/bullet" "${common[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >"$work/bullet.log" 2>&1 || { tail -30 "$work/bullet.log"; exit 1; }
  cmake --build "$work/bullet" -j "$JOBS" >>"$work/bullet.log" 2>&1 && cmake --install "$work/bullet" >>"$work/bullet.log" 2>&1 ||
    { tail -30 "$work/bullet.log"; exit 1; }
  touch "$PREFIX/.done"
  rm -rf "$work"
}

build() {
  # One setter-up of the shared cache at a time.
  mkdir -p "$CACHE"
  exec 9>"$CACHE/.lock"
  flock 9
  emscripten_env
  third_party
  flock -u 9
  if [ ! -f "$OUT/CMakeCache.txt" ]; then
    emcmake cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWK_TESTS=OFF -DWK_BENCH=OFF \
      -DWK_WEB_PREFIX="$PREFIX" >/dev/null
  fi
  cmake --build "$OUT" -j "$JOBS" --target wildkart
  WK_BRANDING=$BRANDING WK_JOVARRA_HOST=$JOVARRA_HOST "$ROOT/web/package.sh" "$OUT" "$OUT"
  say "built $OUT/index.html"
}

tools() {
  apt_install chromium openssl
  mkdir -p "$CACHE"
  exec 9>"$CACHE/.lock"
  flock 9
  npm_tools
  flock -u 9
}

cmd=${1:-serve}
case "$cmd" in
  build) build ;;
  tools) tools ;;
  test)
    build
    tools
    WK_WEB_DIR="$OUT" NODE_PATH="$CACHE/npm/node_modules" node --test "$ROOT/web/test/browser.test.js"
    ;;
  serve)
    build
    exec python3 "$ROOT/web/serve.py" "$OUT" --port "$PORT"
    ;;
  *) say "unknown command: $cmd (build, serve, tools, test)"; exit 2 ;;
esac
