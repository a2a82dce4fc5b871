#!/usr/bin/env bash
# A two-hand match played to its end with clicks: both hands of each side in
# turn, the withdrawal prompt a tick later, then a press on one of the
# player's own hands; every round's panel must judge the two hands left on the
# board, and the end screen and the records must agree with the scores. A
# second two-hand match is then left at the withdrawal prompt by closing the
# window, which counts a lost two-hand match and nothing else.
#
#   bash twohand_playthrough_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start
play_dir_new

note "a two-hand match from the title menu"
game_start
title_choose 2
wait_opening
REC_BEFORE=0,0,0,0,0,0,0,0,0,0
PROMPT_SHOT=twohand-withdraw
ROUND_SHOT=twohand-round
play_twohand_match
keep twohand-end-screen
first=$(records)

note "\"もう１回\": another two-hand match, left at the withdrawal prompt"
endmenu_choose 1
wait_opening
twohand_show_hands
wait_prompt
close_with_notice 2
[ "$(records)" = "$(records_after "$first" 2 forfeit)" ] ||
    die "closing at the prompt should only add a two-hand loss and end the two-hand run of wins"
note "ok"
