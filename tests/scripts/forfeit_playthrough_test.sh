#!/usr/bin/env bash
# Leaving a one-hand match by closing the window: the title menu starts the
# match, the opening runs, and the close brings up the forfeit notice; once it
# is answered the game ends and the records hold one lost match of mode 1.
# Closing at the title afterwards asks nothing and leaves the records as they are.
#
#   bash forfeit_playthrough_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start
play_dir_new

note "first run: a one-hand match left by closing the window"
game_start
# Xvfb's pointer rests mid-screen, over the first item of the centred window,
# and the window may light that item as soon as it maps: move off the items.
move 10 10
title_items_white() {
    [ "$(count_colour 131 97 121 208 FFFF00)" -eq 0 ] && [ "$(count_colour 131 97 121 208 FFFFFF)" -gt 200 ]
}
wait_for 5 "both mode items in white with the pointer off them" title_items_white
keep title

title_choose 1
wait_opening
keep forfeit-opening
# A fresh directory has no records: the record lines print zeros, and only the
# match opening prints them (they stand left of the "C P" label).
[ "$(count_colour 280 36 8 4 FFFFFF)" -gt 100 ] || die "no record lines printed in white at the top left after the opening"
[ "$(records)" = none ] || die "a records file appeared before any match ended: $(records)"

NOTICE_SHOT=forfeit-notice close_with_notice 1
[ "$(records)" = 0,0,1,0,0,0,0,0,0,0 ] || die "expected exactly one lost one-hand match, got $(records)"

note "second run: closing at the title"
saved=$(records)
stamp=$(records_stamp)
game_start
close_window
game_ends_quietly 5 "closing at the title screen"
[ "$(records)" = "$saved" ] || die "closing at the title changed the records from $saved to $(records)"
[ "$(records_stamp)" != "$stamp" ] || die "closing at the title did not write the records file"
note "closing at the title left the records at $(records)"
note "ok"
