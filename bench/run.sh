#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all: the drawing of a frame,
# then the window against a bare SDL2 program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/venmora_draw_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash bench/window_bench.sh build/bench/platform/venmora build/bench/bench/bare_window
