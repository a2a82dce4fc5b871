#!/usr/bin/env bash
# Ending the game without the player: SIGTERM, SIGINT and SIGHUP (Ctrl-C on
# `make play`, `kill`, a desktop session ending) and the display going away.
# Each row of the table starts the game on a records file of its own, brings
# it to a phase, ends it, and checks how it ended and what it saved:
#   - a signal in a running match counts the forfeit once, as closing the
#     window and answering the notice does, and the game ends with status 0;
#     with the notice open the same, and the notice goes with the game;
#   - a signal at the title or in the end menu writes the records unchanged;
#   - a second signal straight after the first changes nothing of that;
#   - with the display gone the game saves what a close would have saved
#     (no notice waits) and ends with status 1 and one line on stderr.
#
#   bash signal_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start

# Distinct values in every field, so that a forfeit shows as exactly one more
# loss and a broken run in its own mode and nothing else.
SEED=7,3,4,5,2,1,6,3,4,2

# bring <phase> <mode>: from the title to that phase. running: the "じゃんけん"
# banner waits for a hand; sliding: the start banner about to slide out (or
# sliding), the match running; notice: closed while the "じゃんけん" banner
# waits, the forfeit notice open; endmenu: a one-hand match played to its end menu.
bring() {
    case $1 in
    title) ;;
    running)
        title_choose "$2"
        wait_opening
        ;;
    sliding)
        title_choose "$2"
        wait_for 5 "the start banner at rest at (80,170)" start_banner_at 80
        # The slide-out starts with the first tick, 1 s after the rest.
        sleep 0.9
        ;;
    notice)
        title_choose "$2"
        wait_opening
        close_window
        wait_until 5 "the forfeit notice after closing during a match" notice_open
        ;;
    endmenu)
        onehand_match_from_title "$SEED"
        wait_for 6 "the end menu items in white" endmenu_shown
        ;;
    esac
}
notice_open() { [ -n "$(notice_window)" ]; }

# wait_until <seconds> <what> <test>: like wait_for, for what is no screenshot.
wait_until() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        game_alive || die "the game ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || die "waited ${seconds} s for $what"
        sleep 0.1
    done
}

# What the game said on stderr, less the sound layer's word on a machine without sound.
game_said() { grep -v '^venmora: no sound:' "$GAME_LOG" || true; }

# how: TERM, INT, HUP, "TERM INT" (two at once), or display (the X server ends).
# expect: forfeit <mode> or same (the values from before, written again).
#   how        phase    mode  expect
cases=(
    "TERM      running  1     forfeit-1"
    "INT       running  2     forfeit-2"
    "HUP       running  1     forfeit-1"
    "TERM      sliding  2     forfeit-2"
    "TERM      notice   2     forfeit-2"
    "INT       notice   1     forfeit-1"
    "HUP       notice   2     forfeit-2"
    "TERM,INT  running  2     forfeit-2"
    "TERM,HUP  notice   1     forfeit-1"
    "TERM      title    -     same"
    "HUP       title    -     same"
    "INT       endmenu  1     same"
    "display   running  2     forfeit-2"
    "display   notice   1     forfeit-1"
    "display   title    -     same"
)

for row in "${cases[@]}"; do
    read -r how phase mode expect <<<"$row"
    note "$how in phase '$phase' (mode $mode): expect $expect"
    play_dir_new
    printf '%s\r\n' "$SEED" >"$PLAY/deta.zef"
    game_start
    move 10 10
    bring "$phase" "$mode"
    before=$(records)
    stamp=$(records_stamp)
    if [ "$phase" != notice ] && [ -n "$(notice_window)" ]; then die "a notice is open before the game was ended"; fi

    if [ "$how" = display ]; then
        kill "$XVFB_PID"
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
        want_rc=1
    else
        IFS=, read -r -a sigs <<<"$how"
        for s in "${sigs[@]}"; do kill -s "$s" "$GAME_PID"; done
        want_rc=0
    fi
    # A game that waited on its notice would still be there.
    game_wait_exit 5 "$how in phase '$phase'"
    [ "$GAME_RC" -eq "$want_rc" ] || die "$how in phase '$phase': exit status $GAME_RC, expected $want_rc; the game said: $(game_said)"

    case $expect in
    forfeit-*) want=$(records_after "$before" "${expect#forfeit-}" forfeit) ;;
    same) want=$before ;;
    esac
    [ "$(records)" = "$want" ] || die "$how in phase '$phase': the records file holds $(records), expected $want (from $before)"
    [ "$(records_stamp)" != "$stamp" ] || die "$how in phase '$phase': the records file was not written"

    said=$(game_said)
    if [ "$how" = display ]; then
        [ "$(printf '%s\n' "$said" | grep -c .)" -eq 1 ] || die "with the display gone the game should say one line, it said: $said"
        printf '%s\n' "$said" | grep -q '^venmora: .*display' || die "the line on the display's end is not the game's own: $said"
        note "the game said: $said"
    elif printf '%s\n' "$said" | grep -q '^venmora: '; then
        die "$how in phase '$phase': the game said: $said"
    fi
    [ -z "$(notice_window)" ] || die "a notice is still open after the game ended"
    note "ended with status $GAME_RC, records $(records)"
    [ -n "$XVFB_PID" ] || xvfb_start
done
note "ok"
