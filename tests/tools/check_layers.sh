#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it, when any file includes by a relative
# path ("../x.h", "./x.h", which would slip past the prefixes below), or when game code includes
# the room service's internals (its server, protocol and client; the game sees only the client
# API in engine/net/rooms/ and the glue headers at the top of rooms/).
# Layers, lowest first. Each may include only itself and the layers to its left.
set -u
src=${1:?usage: check_layers.sh SRC_DIR}
cd "$src" || exit 2

game="core stunts menu appearance ai multiplayer environment hud camera audio settings leaderboard"
# folder -> the include prefixes it must not use
declare -A forbidden
forbidden[engine]="vehicle rooms $game content desktop apps"
forbidden[vehicle]="rooms $game content desktop apps"
forbidden[rooms]="vehicle $game content desktop apps"
for g in $game; do forbidden[$g]="content desktop apps"; done
forbidden[content]="desktop apps"
forbidden[desktop]="vehicle rooms $game content apps"

status=0
for layer in "${!forbidden[@]}"; do
  [ -d "$layer" ] || continue
  for bad in ${forbidden[$layer]}; do
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$bad/" "$layer" 2>/dev/null)
    if [ -n "$hits" ]; then
      echo "layering: $layer/ must not include $bad/:"
      echo "$hits"
      status=1
    fi
  done
done

hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]\.\.?/" . 2>/dev/null)
if [ -n "$hits" ]; then
  echo "layering: relative include paths hide which layer they reach:"
  echo "$hits"
  status=1
fi

internals="rooms/server rooms/protocol rooms/client"
for layer in $game content; do
  [ -d "$layer" ] || continue
  for bad in $internals; do
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$bad/" "$layer" 2>/dev/null)
    if [ -n "$hits" ]; then
      echo "layering: $layer/ must not include the room service's internals $bad/:"
      echo "$hits"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "layering: ok"
exit $status
