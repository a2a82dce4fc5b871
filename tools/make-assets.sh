#!/usr/bin/env bash
# Redraws the pictures and the icon and resynthesises the sounds into assets/:
#   bash tools/make-assets.sh <build dir of the tools preset>
# The outputs are committed; running this again gives identical files.
set -euo pipefail
build=${1:?usage: make-assets.sh <tools build dir>}
src=$(realpath "$(dirname "$0")/..")
"$build/tools/make_pictures" "$src/assets"
"$build/tools/make_sounds" "$src/assets"
