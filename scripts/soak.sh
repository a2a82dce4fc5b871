#!/usr/bin/env bash
# Builds the optimised tree and plays 10,000 headless one-hand matches with
# seeded random presses, checking the records after every match.
#   scripts/soak.sh [matches] [seed] [mode]   (mode 2: two-hand matches; VENMORA_BUILD picks another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
matches=${1:-10000}
seed=${2:-1}
mode=${3:-1}
build=${VENMORA_BUILD:-build/default}
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j8 --target venmora_soak
# Every match writes the records file; keep that off the disk when we can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
exec "$build"/tests/venmora_soak --matches "$matches" --seed "$seed" --mode "$mode"
