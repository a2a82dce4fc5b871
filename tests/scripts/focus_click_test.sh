#!/usr/bin/env bash
# The click that gives the window the focus is a press like any other: under
# openbox, with another window focused, one real click on a hand button plays
# that hand. The window manager passes that click on to the game after focusing
# it; the game must not drop it.
#
#   bash focus_click_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
need_tools openbox xlogo xprop
xvfb_start
wm_start

play_dir_new
game_start
title_choose 1
wait_opening

# The window that has the focus, and whether it is the game's (the focus may
# sit on the game's window or on a window of its own inside it).
focused() { xdotool getwindowfocus 2>/dev/null || true; }
game_focused() {
    local f
    f=$(focused)
    [ -n "$f" ] || return 1
    [ $((f)) -eq $((WIN)) ] && return 0
    xwininfo -tree -id "$WIN" 2>/dev/null | grep -q "^ *$(printf '0x%x' "$f") "
}

# Another window, away from the game's, takes the focus by a real click.
xlogo -geometry 100x100+10+10 >"$WORK/xlogo.log" 2>&1 &
other_pid=$!
other=$(window_named xlogo)
[ -n "$other" ] || die "the other window (xlogo) did not show"
xdotool mousemove --sync 60 60 click 1
for _ in $(seq 1 50); do
    game_focused || break
    sleep 0.05
done
game_focused && die "the game still has the focus after clicking the other window"
note "the other window has the focus"

# Phase 2 still: the call banner waits for the player's hand.
if ! shot || ! opening_done; then die "the game left the round's start before the click"; fi

# One real click on the rock button: the pointer goes there, then one press.
xdotool mousemove --window "$WIN" --sync "$(button_x 1)" $BUTTON_Y
sleep 0.2
xdotool click 1
wait_for 5 "a round result after one click on the rock button of the unfocused game" round_result_seen
hand_at Picture3.png 1 142 260 || die "the round shows no rock at (142,260) for the player"
game_focused || die "the click played the hand but left the focus elsewhere"
note "one click focused the game and played rock: $ROUND_RESULT"

kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
note "ok"
