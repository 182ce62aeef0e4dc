#!/usr/bin/env bash
# The engine includes no game or content header; the game includes no SDL, GL, AL or Bullet header.
set -u
root=${1:-.}
fail=0
if grep -rnE '#include\s+"(game|content)/' "$root/src/engine"; then
  echo "engine includes game or content headers"; fail=1
fi
if grep -rnE '#include\s+[<"](SDL|epoxy/|GL/|AL/|al\.h|alc\.h|bullet/|btBulletDynamicsCommon|LinearMath/|Bullet)' "$root/src/game"; then
  echo "game includes platform headers"; fail=1
fi
[ $fail = 0 ] && echo "layering ok"
exit $fail
