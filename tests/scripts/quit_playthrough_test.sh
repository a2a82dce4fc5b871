#!/usr/bin/env bash
# "終  了" in the end menu: the game ends at once, asks nothing, and leaves the
# records file exactly as the match end wrote it.
#
#   bash quit_playthrough_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start
play_dir_new

game_start
onehand_match_from_title
saved=$(records)
stamp=$(records_stamp)

note "\"終  了\""
endmenu_choose 2
# Within a second: "終  了" ends the game at once.
game_ends_quietly 1 "choosing \"終  了\" in the end menu"
[ "$(records)" = "$saved" ] || die "quitting changed the records from $saved to $(records)"
[ "$(records_stamp)" = "$stamp" ] || die "quitting wrote the records file again"
note "the records stay at $(records)"
note "ok"
