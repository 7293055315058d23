#!/usr/bin/env bash
# Takes the screenshots the AppStream metadata shows (packaging/screenshots/*.png) from the game
# itself, through its automation driver, at the reference screen of 1080x1920. Run it after a
# change that shows on these screens, look at the pictures, and commit them.
#   packaging/screenshots.sh [BUILD_DIR]   (default build/)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "${1:-$src/build}" && pwd)/korvalix
out=$src/packaging/screenshots
tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvalix-screenshots-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# A fresh player, away from the real home: default settings, no progress, no coins.
export HOME=$tmp/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME

# shoot NAME STAGE COMMAND...: starts stage STAGE, runs the driver commands, then saves the
# screen as NAME.png. Every answer must be ok.
shoot() {
  local name=$1 stage=$2
  shift 2
  local answers
  answers=$(printf '%s\n' "$@" "{\"cmd\":\"screenshot\",\"path\":\"$out/$name.png\"}" \
    '{"cmd":"quit"}' |
    "$game" --headless --automation --stage "$stage" --data-dir "$tmp/data-$name" 2>/dev/null)
  if grep -q '"ok":false' <<<"$answers"; then
    echo "screenshots.sh: $name: $answers" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

mkdir -p "$out"
home='{"cmd":"click","path":"Game/UIRoot/GameHudPanel_0/Top/Home"}'
settle='{"cmd":"tick","frames":90}'
hold_right='{"cmd":"pointer","state":"down","x":900,"y":960}'
shoot main-menu 12 "$settle" "$home" "$settle"
shoot stage-9 9 '{"cmd":"tick","frames":60}' "$hold_right" '{"cmd":"tick","frames":50}'
shoot stage-40 40 '{"cmd":"tick","frames":60}' "$hold_right" '{"cmd":"tick","frames":40}'
shoot skin-shop 12 "$settle" "$home" "$settle" \
  '{"cmd":"click","path":"Game/UIRoot/MainPanel_0/Skins"}' "$settle"
