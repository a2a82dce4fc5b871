#!/usr/bin/env bash
# Runs the game in a per-user directory holding the seven sounds, where the
# records file is then kept.
set -euo pipefail
exe=$(realpath "$1")
src=$(realpath "$(dirname "$0")/..")
dir="${XDG_DATA_HOME:-$HOME/.local/share}/venmora"
mkdir -p "$dir"
for wav in "$src"/assets/*.wav; do
  [ -e "$wav" ] && ln -sf "$wav" "$dir/$(basename "$wav")"
done
cd "$dir"
exec "$exe"
