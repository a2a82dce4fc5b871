#!/usr/bin/env bash
# CPU while idle in the end menu: plays a one-hand match in the real window
# under Xvfb, the way the play-through scripts do, waits for the end menu, and
# counts the game's CPU over 10 s there.
#   bench/end_menu_idle.sh <venmora> [source dir]
# The pointer tool is looked for beside the game's build, at tests/tools/venmora_xsend
# (the bench build makes it there). VENMORA_BENCH_VERBOSE=1 shows the match
# and each thread's share of the 10 s.
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/../tests/scripts/lib/window.sh"
[ $# -ge 1 ] || { echo "usage: $0 <venmora> [source dir]" >&2; exit 2; }
# win_setup sets the traps that end the game and Xvfb on any exit.
win_setup "$1" "${2:-$(dirname "$0")/..}"
# The rounds of the match are the tests' business; here they would only be noise.
[ -n "${VENMORA_BENCH_VERBOSE:-}" ] || note() { :; }

# The end menu at rest: the three items printed in white on the black box,
# none lit, and the match's face and result text still above.
endmenu_at_rest() {
    local item
    [ "$(px 25 385)" = 000000 ] || return 1
    [ "$(px 330 460)" = 000000 ] || return 1
    [ "$(count_colour 326 39 18 400 FFFF00)" -eq 0 ] || return 1
    for item in 1 2 3; do
        [ "$(endmenu_white "$item")" -gt 30 ] || return 1
    done
    [ "$(end_screen)" = "$MATCH_OUTCOME" ]
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_ns() { # all threads, from the scheduler's own account
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'
}
# "<tid> <name> <ns>" per thread, to tell which one spends the time.
thread_ns() {
    local t
    for t in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(awk '{print $1}' "$t/schedstat")"
    done 2>/dev/null
}

xvfb_start
play_dir_new
game_start
onehand_match_from_title
# The menu replaces the comment two ticks after the match end; no pointer
# event is sent from here on, so nothing lights an item.
wait_for 6 "the end menu (\"もう１回\", \"終  了\", \"モード変更\" in white at y 412 on the black box)" endmenu_at_rest
# A moment for the match end's sound to run out and the audio device to close.
sleep 3
game_alive || die "the game ended in the end menu"
t0=$(cpu_ticks "$GAME_PID")
n0=$(cpu_ns "$GAME_PID")
threads0=$(thread_ns "$GAME_PID")
sleep 10
t1=$(cpu_ticks "$GAME_PID")
n1=$(cpu_ns "$GAME_PID")
threads1=$(thread_ns "$GAME_PID")
if [ -n "${VENMORA_BENCH_VERBOSE:-}" ]; then
    awk 'NR == FNR {was[$1] = $3; next} {printf "-- thread %s %s: %d us\n", $1, $2, ($3 - was[$1]) / 1000}' \
        <(echo "$threads0") <(echo "$threads1")
fi
game_alive || die "the game ended while idle in the end menu"
if ! shot || ! endmenu_at_rest; then die "the screen left the end menu while it was measured"; fi
# The match's sounds open the audio device, whose thread may run on when
# paused, so the figure depends on whether there is one.
if grep -q '^venmora: no sound:' "$GAME_LOG"; then
    sound="none found"
elif [ -n "${SDL_AUDIODRIVER:-}" ]; then
    sound="used by the match (SDL_AUDIODRIVER=$SDL_AUDIODRIVER)"
else
    sound="used by the match"
fi
hz=$(getconf CLK_TCK)
echo "idle in the end menu for 10 s: $(((t1 - t0) * 1000 / hz)) ms by utime+stime," \
    "$(((n1 - n0) / 1000)) us by schedstat (target under 10 ms), sound device: $sound"
