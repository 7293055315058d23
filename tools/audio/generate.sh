#!/usr/bin/env bash
# Remakes content/Audio with our own synthesiser: builds korvalix-audiogen, renders every sound
# as WAV, keeps the short effects as WAV and encodes the music tracks as Ogg Vorbis with sox.
# Only needed when the sounds change; the build uses the committed files.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$repo/build-audiogen}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
command -v sox >/dev/null || { echo "generate.sh: needs sox (apt-get install sox libsox-fmt-base)" >&2; exit 1; }

cmake -S "$repo" -B "$build" "${generator[@]}" -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target korvalix-audiogen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/audio/korvalix-audiogen" "$work"

out=$repo/content/Audio
mkdir -p "$out"
for name in ButtonClick Victory VictoryButton Spring Star_1 Star_2 Star_3 VictoryButtonClick; do
  cp "$work/$name.wav" "$out/$name.wav"
done
# Quality 4 (about 128 kbit/s) keeps the bells clean; no dither, so a rerun encodes the same.
for name in Bgm_1 Bgm_2 Bgm_3; do
  sox -D "$work/$name.wav" -C 4 "$out/$name.ogg"
done
ls -l "$out"
