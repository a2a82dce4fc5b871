#!/usr/bin/env bash
# A long run of the records reader under libFuzzer (clang, with ASan/UBSan).
#   scripts/fuzz.sh [seconds]      default 600
# Builds in build/fuzz (or $VENMORA_FUZZ_BUILD); the corpus it grows stays
# there, so later runs start from what earlier ones found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${VENMORA_FUZZ_BUILD:-build/fuzz}"

cmake --preset ci -B "$build" >/dev/null
cmake --build "$build" --target records_fuzz
corpus="$build/tests/records_corpus"
mkdir -p "$corpus"
"$build/tests/records_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$corpus" tests/fuzz/records_seeds
