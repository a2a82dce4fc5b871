#!/usr/bin/env bash
# The pace of the animations in the real window under Xvfb: the game logs when
# each frame went on screen (VENMORA_BENCH_PRESENT_LOG), the script opens a
# one-hand match a few times and reads the start banner's slides from the log.
#   slide-out: its 52 frames, from the first on screen to the first frame
#   after it, against 52 display frames (52/60 s at 60 Hz)
#   the interval between frames during the slides: median, 95th percentile
#   bench/pacing_bench.sh <venmora> [source dir] [runs]
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/../tests/scripts/lib/window.sh"
[ $# -ge 1 ] || { echo "usage: $0 <venmora> [source dir] [runs]" >&2; exit 2; }
win_setup "$1" "${2:-$(dirname "$0")/..}"
runs=${3:-3}
[ -n "${VENMORA_BENCH_VERBOSE:-}" ] || note() { :; }

xvfb_start
: >"$WORK/slide-out.ms"
: >"$WORK/intervals.ms"
for run in $(seq "$runs"); do
    export VENMORA_BENCH_PRESENT_LOG="$WORK/presents$run.log"
    play_dir_new
    game_start
    title_choose 1
    wait_opening
    # Closing now would bring up the forfeit notice; the log is written line by line.
    game_kill
    # The slide-out follows the one long pause of the opening, the second
    # between the slide-in and the first tick: 52 frames, then the record
    # lines, then the call banner. The slide-in's 11 frames come before it.
    awk -v out="$WORK/slide-out.ms" -v iv="$WORK/intervals.ms" '
        { t[NR] = $1 }
        END {
            gap = 0
            for (i = 2; i <= NR; i++) if (t[i] - t[i - 1] > 500e6) gap = i
            if (gap < 12 || NR < gap + 53) { print "the log holds no whole opening" > "/dev/stderr"; exit 1 }
            printf "%.3f\n", (t[gap + 52] - t[gap]) / 1e6 >> out
            for (k = 0; k < 52; k++) printf "%.3f\n", (t[gap + k + 1] - t[gap + k]) / 1e6 >> iv
            for (k = gap - 11; k < gap - 1; k++) printf "%.3f\n", (t[k + 1] - t[k]) / 1e6 >> iv
        }' "$VENMORA_BENCH_PRESENT_LOG" || die "no whole opening in the frame log of run $run"
done
unset VENMORA_BENCH_PRESENT_LOG

frame_ms=$(awk 'BEGIN {printf "%.3f", 1000 / 60}')
want_ms=$(awk 'BEGIN {printf "%.3f", 52 * 1000 / 60}')
sort -n "$WORK/slide-out.ms" | awk -v want="$want_ms" -v runs="$runs" '
    { a[NR] = $1; off = ($1 - want) / want * 100; if (off < 0) off = -off; if (off > worst) worst = off }
    END {
        m = a[int((NR + 1) / 2)]
        printf "slide-out, 52 frames (%d runs): median %.1f ms, from %.1f to %.1f ms, against 52/60 s = %.1f ms:" \
               " at most %.2f %% off (target within 0.5 %%: %s)\n", runs, m, a[1], a[NR], want, worst, worst <= 0.5 ? "ok" : "OVER"
    }'
sort -n "$WORK/intervals.ms" | awk -v frame="$frame_ms" '
    { a[NR] = $1 }
    END {
        p95 = a[int(NR * 0.95 + 0.999)]
        printf "frame interval during the slides (%d intervals): median %.3f ms, 95th percentile %.3f ms" \
               " (one display frame %.3f ms)\n", NR, a[int((NR + 1) / 2)], p95, frame
    }'
