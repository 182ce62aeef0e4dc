#!/usr/bin/env bash
# Where a headless race's time goes: runs one `wildkart-sim race` under
# callgrind, counting only the race frames (HeadlessRace::Drive), and prints
# the instructions per frame of each part (inclusive, so the indented lines
# are parts of the line above them).
#   bench/racecost.sh SIM [--track T] [--seed S] [--laps N] [--core C] [--keep FILE]
# A lap is ~4000 frames and takes a few minutes under callgrind.
set -euo pipefail
SIM=""
TRACK=CityTrack1
SEED=1
LAPS=1
CORE=14
KEEP=""
while [ $# -gt 0 ]; do
  case "$1" in
    --track) TRACK=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --laps) LAPS=$2; shift 2 ;;
    --core) CORE=$2; shift 2 ;;
    --keep) KEEP=$2; shift 2 ;;
    -*) echo "racecost.sh: unknown option $1" >&2; exit 2 ;;
    *) SIM=$1; shift ;;
  esac
done
[ -n "$SIM" ] || { echo "racecost.sh: give a wildkart-sim path" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "racecost.sh: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${KEEP:-$work/callgrind.out}
taskset -c "$CORE" valgrind --tool=callgrind --toggle-collect='wk::content::HeadlessRace::Drive*' \
  --callgrind-out-file="$out" "$SIM" race --track "$TRACK" --seed "$SEED" --laps "$LAPS" --json \
  >"$work/race.json" 2>"$work/valgrind.log"
frames=$(grep -o '"race_sim_seconds":[0-9.e+]*' "$work/race.json" | head -1 | cut -d: -f2 | awk '{printf "%d", $1 * 60}')
callgrind_annotate --inclusive=yes "$out" >"$work/inclusive.txt" 2>/dev/null
total=$(grep "PROGRAM TOTALS" "$work/inclusive.txt" | awk '{gsub(",", "", $1); print $1}')
count() { grep -F -- "$1" "$work/inclusive.txt" | head -1 | awk '{gsub(",", "", $1); print $1}'; }

printf '%s seed %s, %s lap(s): %s race frames, %s instructions a frame\n' "$TRACK" "$SEED" "$LAPS" "$frames" $((total / frames))
parts=(
  "physics step|wk::PhysicsWorld::Step(float)"
  " Bullet's step|btDiscreteDynamicsWorld::stepSimulation"
  "  narrow phase|btCollisionWorld::performDiscreteCollisionDetection"
  "   shapes against meshes|btConvexConcaveCollisionAlgorithm::processCollision"
  "    general convex test (GJK)|btGjkPairDetector::getClosestPoints("
  "    exact capsule test|CapsuleTriangleAlgorithm::processCollision"
  "  solver|btDiscreteDynamicsWorld::solveConstraints"
  " contact gathering and delivery|wk::PhysicsWorld::Impl::GatherContacts"
  " pose sync|wk::PhysicsWorld::SyncTransforms"
  "rays|wk::Physics::Raycast("
  "AI driving|wk::game::KartAI::UpdateSpecific()"
  "AI path progress|wk::game::KartController::UpdateTrackProgression"
  "interface focus|wk::UiFocus::LateUpdate"
  "interface root|wk::UiRoot::Update"
  "sound synthesis on first use|wk::content::SoundBank::Make"
)
for p in "${parts[@]}"; do
  name=${p%%|*}
  n=$(count "${p#*|}")
  n=${n:-0}
  printf '%-36s %9d  %5.1f %%\n' "$name" $((n / frames)) "$(awk -v a="$n" -v b="$total" 'BEGIN {print 100 * a / b}')"
done
