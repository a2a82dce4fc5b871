#!/usr/bin/env bash
# One-hand matches played to their end with the hand buttons, as a player
# would: every round's panel must agree with the two hands on the board, the
# pips with the scores, the end screen with the scores' outcome, and the
# records file with the end screen. Then "もう１回" plays another one-hand
# match, whose opening prints the records with the first match in them, and
# "モード変更" opens a two-hand match, which is left by closing the window.
#
#   bash onehand_playthrough_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start
play_dir_new
zeros=0,0,0,0,0,0,0,0,0,0

note "a one-hand match from the title menu"
game_start
title_choose 1
wait_opening
record_lines_keep "$WORK/lines-first.png"
REC_BEFORE=$zeros
ROUND_SHOT=onehand-round
play_onehand_match
keep end-screen
first=$(records)

note "\"もう１回\": another one-hand match"
endmenu_choose 1
wait_opening
keep onehand-again-opening
record_lines_keep "$WORK/lines-again.png"
same_picture "$WORK/lines-first.png" "$WORK/lines-again.png" &&
    die "the record lines at the top are the same as before the first match, though the records are now $first"
REC_BEFORE=$first
play_onehand_match
second=$(records)

note "\"モード変更\": a two-hand match"
endmenu_choose 3
wait_opening
# Mode 2 has no matches yet, so its record lines read as the zeros of the first opening.
record_lines_keep "$WORK/lines-twohand.png"
same_picture "$WORK/lines-first.png" "$WORK/lines-twohand.png" ||
    die "the two-hand opening does not print the (all zero) records of mode 2 at the top"
# The two-hand phases answer the hand buttons: the first hands of both sides
# appear at the two-hand places.
P1=1
click "$(button_x 1)" "$BUTTON_Y"
wait_for 5 "the player's rock at (80,260) and a computer's hand at (80,50) after pressing rock in the two-hand match" first_pair_seen
pon_shown || die "no \"ぽん！\" banner at (75,170) after the first hand of the two-hand match"
if [ "$(which_hand Picture4.png 142 50)" != 0 ] || [ "$(which_hand Picture3.png 142 260)" != 0 ]; then
    die "a hand is drawn at a one-hand place in the two-hand match"
fi
keep modechange-twohand-first-hands
close_with_notice 2
[ "$(records)" = "$(records_after "$second" 2 forfeit)" ] || die "the forfeit changed more than the two-hand losses"

note "the second match's opening against a game started on the first match's records"
play_dir_new
printf '%s\r\n' "$first" >"$PLAY/deta.zef"
game_start
title_choose 1
wait_opening
record_lines_keep "$WORK/lines-reference.png"
same_picture "$WORK/lines-again.png" "$WORK/lines-reference.png" ||
    die "after \"もう１回\" the record lines differ from those of a game that read the records $first at start-up"
close_with_notice 1
note "ok"
