#!/usr/bin/env bash
# Files in the place of the icon and of the sounds that are no such files: a
# FIFO (which would block whoever opens it to read), a link to /dev/zero
# (which never ends) and a directory. The game must open
# its window, play a match opening and a round as ever, and say each one
# once, with why; it plays on SDL's dummy device, so that the sounds are read.
#
#   bash odd_files_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
export SDL_AUDIODRIVER=dummy

# A copy of the game whose icon is a FIFO; the pictures are the real ones.
game="$WORK/game"
mkdir -p "$game/assets"
cp "$EXE" "$game/venmora"
cp "$ASSETS"/*.png "$game/assets/"
rm "$game/assets/icon.png"
mkfifo "$game/assets/icon.png"
EXE="$game/venmora"

xvfb_start
play_dir_new
rm "$PLAY/kaisi.wav" "$PLAY/janken.wav" "$PLAY/pon3.wav"
mkfifo "$PLAY/kaisi.wav"
ln -s /dev/zero "$PLAY/janken.wav"
mkdir "$PLAY/pon3.wav"

note "the window opens with a FIFO for its icon"
game_start
note "the match opening plays past a FIFO and /dev/zero as its sounds"
title_choose 1
wait_opening
note "a round plays past a directory as its sound"
YS=0 CS=0 ROUNDS=0 ROUND_END=next
onehand_round
game_alive || die "the game ended after the round"

said() { grep '^venmora: ' "$GAME_LOG" | grep -F -- "$1" | grep -cF -- "$2" || true; }
for want in "icon.png|FIFO" "kaisi.wav|FIFO" "janken.wav|character device" "pon3.wav|directory"; do
    file=${want%%|*} reason=${want#*|}
    n=$(said "$file" "$reason")
    [ "$n" -eq 1 ] || die "expected one line naming $file as a $reason, found $n"
done
others=$(grep '^venmora: ' "$GAME_LOG" | grep -cvE 'icon\.png|kaisi\.wav|janken\.wav|pon3\.wav' || true)
[ "$others" -eq 0 ] || die "the game said $others other lines"
note "ok"
