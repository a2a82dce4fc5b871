#!/usr/bin/env bash
# One game per directory: a second game started where one is running says so,
# in a box captioned "Venmora" and on stderr, and ends with status 1 without
# touching a file; once the first game is gone, even killed, the next one
# starts as usual.
#
#   bash second_game_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
xvfb_start
play_dir_new

printf '3,1,4,1,5,9,2,6,5,3\r\n' >"$PLAY/deta.zef"
game_start
FIRST_PID=$GAME_PID FIRST_WIN=$WIN
listing() { (cd "$PLAY" && ls -lA --time-style=full-iso); }
before=$(listing)
want="venmora: Venmora is already running in $PLAY"

SECOND_PID=""
second_cleanup() {
    local rc=$?
    if [ -n "$SECOND_PID" ] && kill -0 "$SECOND_PID" 2>/dev/null; then
        # shellcheck disable=SC2046  # the box runs in a child of the game
        kill -9 "$SECOND_PID" $(pgrep -P "$SECOND_PID" 2>/dev/null) 2>/dev/null || true
    fi
    (exit "$rc")
    win_cleanup
}
trap second_cleanup EXIT

note "a second game in the same directory"
(cd "$PLAY" && exec "$EXE") >"$WORK/second.log" 2>&1 &
SECOND_PID=$!
box=""
for _ in $(seq 1 100); do
    box=$(notice_window)
    [ -n "$box" ] && break
    kill -0 "$SECOND_PID" 2>/dev/null || break
    sleep 0.1
done
[ -n "$box" ] || die "no box captioned Venmora from the second game within 10 s; it wrote: $(cat "$WORK/second.log")"
xwd -id "$box" -silent | convert xwd:- "png:$SHOTS/second-game-box.png" && note "screenshot $SHOTS/second-game-box.png"
[ -z "$(xdotool search --onlyvisible --name '^Venmora$' 2>/dev/null | grep -vx "$FIRST_WIN" | grep -vx "$((box))" || true)" ] ||
    die "the second game opened a window besides its box"
xdotool key --window "$box" Return
rc=0
for _ in $(seq 1 50); do kill -0 "$SECOND_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$SECOND_PID" 2>/dev/null && die "the second game was still running 5 s after its box was answered"
wait "$SECOND_PID" || rc=$?
SECOND_PID=""
[ "$rc" -eq 1 ] || die "the second game ended with status $rc, not 1"
[ "$(cat "$WORK/second.log")" = "$want" ] || die "the second game wrote '$(cat "$WORK/second.log")', not '$want'"
[ "$(listing)" = "$before" ] || die "the second game changed the directory:$(diff <(echo "$before") <(listing))"
game_alive || die "the first game ended when the second was refused"

note "the same directory by way of a link, with no display for the box"
ln -s "$PLAY" "$WORK/shortcut"
rc=0
(cd "$WORK/shortcut" && DISPLAY='' timeout 10 "$EXE") >"$WORK/third.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || die "a game started through a link to the directory ended with status $rc, not 1"
[ "$(cat "$WORK/third.log")" = "$want" ] || die "a game started through a link wrote '$(cat "$WORK/third.log")', not '$want'"
[ "$(listing)" = "$before" ] || die "the refused game changed the directory"

note "the first game killed: the next one starts"
kill -9 "$FIRST_PID"
wait "$FIRST_PID" 2>/dev/null || true
GAME_PID=""
[ "$(records)" = 3,1,4,1,5,9,2,6,5,3 ] || die "the records changed to $(records)"
game_start
close_window
game_exits_cleanly 10 "closing the game started after the first was killed"
[ "$(records)" = 3,1,4,1,5,9,2,6,5,3 ] || die "closing at the title wrote $(records), not the records read"
note "ok"
