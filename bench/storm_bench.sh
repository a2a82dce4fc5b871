#!/usr/bin/env bash
# Fast pointers against the real window under Xvfb: a storm of events at about
# 1,000 a second, then a close, and how long the game takes from the close to
# its exit (or to the forfeit notice) while it works off what the storm left.
#   3,000 moves over the title menu, then a close: time to the exit
#   3,000 moves over the end menu, then a close: time to the exit
#   2,000 missed presses at the withdrawal prompt (each refreshes), then a
#   close: time to the forfeit notice
# Also keeps a screenshot of the title right after a storm.
#   bench/storm_bench.sh <venmora> [source dir]
# The tools are looked for beside the game's build: tests/tools/venmora_xsend
# and bench/venmora_storm (the bench build makes both).
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/../tests/scripts/lib/window.sh"
[ $# -ge 1 ] || { echo "usage: $0 <venmora> [source dir]" >&2; exit 2; }
win_setup "$1" "${2:-$(dirname "$0")/..}"
STORM="$BUILD/bench/venmora_storm"
[ -x "$STORM" ] || die "no $STORM: build the venmora_storm target"
[ -n "${VENMORA_BENCH_VERBOSE:-}" ] || note() { :; }

TARGET_S=0.2
now_ns() { date +%s%N; }
seconds_since() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN {printf "%.3f", (b - a) / 1e9}'; }
verdict() { awk -v t="$1" -v m="$TARGET_S" 'BEGIN {print (t < m) ? "ok" : "OVER"}'; }

# storm <what> <move|press> <count> <points...>: sends the storm, sets STORM_S.
storm() {
    local what=$1
    shift
    STORM_S=$("$STORM" "$WIN" "$@") || die "the storm over $what could not be sent"
}

# close_to_exit <what>: closes the window at once and waits for the game to end.
close_to_exit() {
    local t0 s
    t0=$(now_ns)
    close_window
    wait "$GAME_PID" || true
    s=$(seconds_since "$t0")
    GAME_PID="" WIN=""
    echo "storm over $1: $2 events in ${STORM_S} s, then a close: the game ended ${s} s after the close" \
        "(target under ${TARGET_S} s: $(verdict "$s"))"
}

xvfb_start

# ---- the title menu: the highlight moves from nothing to one item to the other
TITLE_POINTS=(30 30 150 230 150 280)
play_dir_new
game_start
storm "the title" move 3000 1000 "${TITLE_POINTS[@]}"
close_to_exit "the title" 3000

# The same storm, then a look at the screen straight away: 3,000 is a multiple
# of the three points, so the last move lies over "両手モード".
game_start
storm "the title" move 3000 1000 "${TITLE_POINTS[@]}"
if shot; then
    keep title-after-storm
    item1=$(count_colour 131 49 121 208 FFFF00)
    item2=$(count_colour 131 49 121 257 FFFF00)
    logo=$(title_shown && echo "the logo intact" || echo "the logo damaged")
    echo "screenshot of the title right after the storm: $SHOTS/title-after-storm.png" \
        "(yellow pixels: 片手モード $item1, 両手モード $item2; $logo)"
fi
game_kill

# ---- the end menu, reached by a one-hand match
endmenu_at_rest() {
    local item
    [ "$(px 25 385)" = 000000 ] || return 1
    for item in 1 2 3; do
        [ "$(endmenu_white "$item")" -gt 30 ] || return 1
    done
}
play_dir_new
game_start
onehand_match_from_title
wait_for 6 "the end menu" endmenu_at_rest
storm "the end menu" move 3000 1000 50 420 170 420 280 420 110 420
close_to_exit "the end menu" 3000

# ---- the withdrawal prompt: presses beside the player's hands only refresh
play_dir_new
game_start
title_choose 2
wait_opening
twohand_show_hands
wait_prompt
storm "the withdrawal prompt" press 2000 1000 100 259
t0=$(now_ns)
close_window
notice=""
while [ -z "$notice" ]; do
    notice=$(notice_window)
    [ -n "$notice" ] && break
    game_alive || die "the game ended on the close without the forfeit notice"
    [ "$(seconds_since "$t0" | cut -d. -f1)" -lt 60 ] || die "no forfeit notice within 60 s of the close"
done
s=$(seconds_since "$t0")
echo "storm at the withdrawal prompt: 2000 missed presses in ${STORM_S} s, then a close: the forfeit notice" \
    "came ${s} s after the close (target under ${TARGET_S} s: $(verdict "$s"))"
xdotool key --window "$notice" Return
game_wait_exit 10 "answering the forfeit notice"
