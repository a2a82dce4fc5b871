#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all: the drawing of a frame,
# the window against a bare SDL2 program under Xvfb (start-up per locale, idle
# at the title), the pace of the slides, storms of pointer events, idle in the
# end menu after a match played in the window, and how soon a signal or a lost
# display ends the game.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/venmora_draw_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash bench/window_bench.sh build/bench/platform/venmora build/bench/bench/bare_window
# A hung window or Xvfb must not hold the run; TERM lets the script clean up.
timeout --kill-after=10 300 bash bench/pacing_bench.sh build/bench/platform/venmora .
timeout --kill-after=10 300 bash bench/storm_bench.sh build/bench/platform/venmora .
# Twice: with whatever sound this machine has, then with SDL's dummy device,
# so that the cost of an open audio device shows on a machine without sound too.
timeout --kill-after=10 300 bash bench/end_menu_idle.sh build/bench/platform/venmora .
SDL_AUDIODRIVER=dummy timeout --kill-after=10 300 bash bench/end_menu_idle.sh build/bench/platform/venmora .
# From a signal, or the X server's end, to the game gone: under 1 s.
timeout --kill-after=10 300 bash bench/signal_exit.sh build/bench/platform/venmora .
# Sound at a real sound server on a null sink: latency, underruns, cut-offs, memory.
timeout --kill-after=10 300 bash bench/sound_bench.sh build/bench/platform/venmora .
