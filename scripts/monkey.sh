#!/usr/bin/env bash
# A longer random-play run under the sanitizers: scripts/monkey.sh [events] [first seed] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-2000000}
seed=${2:-1}
runs=${3:-4}
cmake --preset ci >/dev/null
cmake --build --preset ci --target monkey_test
pids=()
for ((i = 0; i < runs; i++)); do
  VENMORA_MONKEY_EVENTS=$events VENMORA_MONKEY_SEED=$((seed + i)) build/ci/tests/monkey_test &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
