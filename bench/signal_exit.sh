#!/usr/bin/env bash
# How soon the game ends when ended from outside: from the signal (or the X
# server's end) to the process gone, in a running one-hand match, with and
# without the forfeit notice open, and during the opening's slides (the signal
# sent 0.1 to 1.7 s after the mode is chosen; the slide-out starts about 1.2 s
# after), under Xvfb. Five runs of each; the target is under 1 s for every run.
#   bench/signal_exit.sh <venmora> [source dir]
# The pointer tool is looked for beside the game's build, at tests/tools/venmora_xsend.
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/../tests/scripts/lib/window.sh"
[ $# -ge 1 ] || { echo "usage: $0 <venmora> [source dir]" >&2; exit 2; }
win_setup "$1" "${2:-$(dirname "$0")/..}"
[ -n "${VENMORA_BENCH_VERBOSE:-}" ] || note() { :; }
RUNS=5

now_us() { echo $(($(date +%s%N) / 1000)); }

# end_once <how> <phase>: one game brought to the phase and ended; ENDED_US is
# the microseconds from the end being sent to the process being gone.
end_once() {
    local how=$1 phase=$2 t0 t1
    play_dir_new
    game_start
    move 10 10
    title_choose 1
    if [ "$phase" = opening ]; then
        sleep "$3"
    else
        wait_opening
    fi
    if [ "$phase" = notice ]; then
        close_window
        for _ in $(seq 1 50); do [ -n "$(notice_window)" ] && break; sleep 0.1; done
        [ -n "$(notice_window)" ] || die "no forfeit notice after closing during a match"
    fi
    t0=$(now_us)
    if [ "$how" = display ]; then kill "$XVFB_PID"; else kill -s "$how" "$GAME_PID"; fi
    while game_alive; do
        [ $(($(now_us) - t0)) -lt 10000000 ] || die "the game still ran 10 s after $how"
        sleep 0.005
    done
    t1=$(now_us)
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    if [ "$how" = display ]; then
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
    ENDED_US=$((t1 - t0))
}

xvfb_start
OFFSETS=(0.1 1.25 1.4 1.55 1.7)
for row in "TERM running" "INT running" "HUP running" "TERM notice" "TERM opening" "display running" "display notice"; do
    read -r how phase <<<"$row"
    times=()
    for run in $(seq 1 "$RUNS"); do
        [ -n "$XVFB_PID" ] || xvfb_start
        end_once "$how" "$phase" "${OFFSETS[run - 1]}"
        times+=("$ENDED_US")
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    median=$(sed -n "$(((RUNS + 1) / 2))p" <<<"$sorted")
    worst=$(tail -n 1 <<<"$sorted")
    case $phase in
    running) where="in a running match" ;;
    notice) where="with the forfeit notice open" ;;
    opening) where="during the opening's slides" ;;
    esac
    printf 'ended by %-7s %-29s median %4d ms, worst %4d ms of %d (target under 1000 ms)\n' \
        "$how" "$where" $((median / 1000)) $((worst / 1000)) "$RUNS"
done
