#!/usr/bin/env bash
# Where the peak heap of a race goes, by owner: runs the harness's headless
# race and the game's window into a race under heaptrack (Debian package
# heaptrack) and sorts the allocations live at the peak by the innermost
# frame that names an owner. Resident code of the libraries (LLVM, Mesa)
# is not heap and is not counted here; bench/memory.sh gives the totals.
#   bench/memory_owners.sh BUILD_DIR [--seconds S] [--track T] [--keep DIR]
# Needs DISPLAY for the window. Uses a warm store and cache.
set -euo pipefail
BUILD=${1:?build folder}
shift
SECONDS_IN_RACE=15
TRACK=CityTrack1
KEEP=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) SECONDS_IN_RACE=$2; shift 2 ;;
    --track) TRACK=$2; shift 2 ;;
    --keep) KEEP=$2; shift 2 ;;
    *) echo "memory_owners.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v heaptrack >/dev/null || { echo "memory_owners.sh: needs heaptrack (apt-get install heaptrack)" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache

# Owner of each stack: the first rule matching its innermost frames.
owners() {
  awk '
    BEGIN {
      n = split("music|MusicStream,MusicRenderer,MusicLevels,MeasureMusic,ClipCache,RenderMusic,CopySamples;" \
        "OpenAL clip buffers|OpenAlAudioDevice::BufferFor,OpenAlAudioDevice::FillStream;" \
        "OpenAL context and mixer|OpenAlAudioDevice,alcCreateContext,alcOpenDevice;" \
        "sound effect clips|SoundBank,AudioClip;" \
        "interface atlas|AtlasCache,InterfaceAtlas,UiAtlas;" \
        "glyph pages|GlyphAtlas,UiBitmap;" \
        "fonts|FontFace,UiFont;" \
        "GL driver: textures|GlDevice::TextureId,GlDevice::ResizeTarget;" \
        "GL driver: vertex buffers|GlDevice::BindMesh;" \
        "GL driver: shaders (LLVM)|GlDevice::AddProgram,Renderer::;" \
        "GL driver: context|Application::Open,GlDevice;" \
        "mesh CPU copies|MeshBuilder,wk::Mesh::,ParticleSystem::BuildMesh,DriverModels;" \
        "texture CPU copies|wk::Texture::,PaintTrackImage;" \
        "Bullet (world, shapes, BVH)|PhysicsWorld,CollisionMesh,btDiscreteDynamicsWorld,btCollision;" \
        "track data|BuildGround,BuildWalls,Spline,TrackData,BuildTrack;" \
        "scene objects|Engine::CreateObject,AddComponent,wk::Object::,Skidmarks;" \
        "data texts|TextLoader,Dict::,DicEntry,ParseBaseValue,Localization", rules, ";")
      for (i = 1; i <= n; i++) { split(rules[i], p, "|"); name[i] = p[1]; keys[i] = p[2] }
    }
    {
      bytes = $NF; $NF = ""; total += bytes
      m = split($0, f, ";"); who = "other"
      for (j = m; j >= 1 && who == "other"; j--)
        for (i = 1; i <= n && who == "other"; i++) {
          k = split(keys[i], ks, ",")
          for (q = 1; q <= k; q++) if (index(f[j], ks[q])) { who = name[i]; break }
        }
      sum[who] += bytes
    }
    END {
      printf "%.0f\theap at its peak\n", total
      for (w in sum) printf "%.0f\t%s\n", sum[w], w
    }' "$1" | sort -t"$(printf '\t')" -k1,1 -rn | awk -F'\t' '{printf "  %-30s %7.1f MB\n", $2, $1 / 1e6}'
}

report() {
  local data=$1 title=$2
  heaptrack_print -f "$data" -a 0 -T 0 -p 0 -l 0 --flamegraph-cost-type peak -F "$WORK/stacks" >/dev/null 2>&1
  echo "$title"
  owners "$WORK/stacks"
}

# Headless: one race fills the store and cache, the second is measured.
"$BUILD/wildkart-sim" race --track "$TRACK" >/dev/null 2>&1 || true
heaptrack -o "$WORK/headless" "$BUILD/wildkart-sim" race --track "$TRACK" >/dev/null 2>&1 || true
report "$WORK/headless.zst" "headless race on $TRACK:"

# The window: into the race, some seconds in it, then ended.
window() {
  local out=$1 pid game
  WILDKART_BENCH_RACE=$TRACK heaptrack -o "$out" "$BUILD/wildkart" >"$out.log" 2>&1 &
  pid=$!
  for _ in $(seq 240); do grep -q "Start-up: race drawn" "$out.log" 2>/dev/null && break; sleep 0.5; done
  sleep "$SECONDS_IN_RACE"
  game=$(pgrep -P "$pid" -x wildkart || true)
  [ -n "$game" ] && kill -TERM "$game"
  wait "$pid" 2>/dev/null || true
}
window "$WORK/fill"
window "$WORK/window"
report "$WORK/window.zst" "window, ${SECONDS_IN_RACE} s into the race on $TRACK:"
[ -n "$KEEP" ] && { mkdir -p "$KEEP"; cp "$WORK"/*.zst "$KEEP"/; }
exit 0
