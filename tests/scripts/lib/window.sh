# Shared by the real-window scripts; sourced, never run by itself.
#
# Each script gets an Xvfb of its own, runs the game in a fresh directory that
# holds links to the seven sounds, and drives the window the way a player
# does: pointer moves, clicks and closes sent straight to the window (Xvfb runs
# no window manager), screenshots, and the records file "deta.zef".
#
#   source "$(dirname "$0")/lib/window.sh"
#   win_setup "$@"        # <venmora exe> <source dir>
#   xvfb_start; play_dir_new; game_start; ...
#
# Screens are recognised by the pictures themselves: a figure drawn
# transparent must show its colour cell exactly wherever its mask is black, an
# opaque copy must match pixel for pixel. The pictures are the ones the game
# loads (the assets/ copied beside the executable).

set -euo pipefail

# ---------------------------------------------------------------- reporting

note() { printf -- '-- %s\n' "$*"; }

# Fails the script: says what was expected, keeps the last look at the screen,
# and shows what the game wrote.
die() {
    printf 'FAIL: %s\n' "$*" >&2
    if [ -n "${WIN:-}" ] && [ -n "${SHOTS:-}" ] && game_alive; then
        if xwd -id "$WIN" -silent 2>/dev/null | convert xwd:- "png:$SHOTS/failure-$SCRIPT.png" 2>/dev/null; then
            printf 'FAIL: the screen at that moment: %s\n' "$SHOTS/failure-$SCRIPT.png" >&2
        fi
    fi
    if [ -n "${LAST_SHOT:-}" ] && [ -f "$LAST_SHOT" ] && [ -n "${SHOTS:-}" ]; then
        cp "$LAST_SHOT" "$SHOTS/failure-$SCRIPT-last-probe.png" 2>/dev/null || true
        printf 'FAIL: the last screenshot probed: %s\n' "$SHOTS/failure-$SCRIPT-last-probe.png" >&2
    fi
    if [ -n "${GAME_LOG:-}" ] && [ -s "$GAME_LOG" ]; then
        printf 'FAIL: the game wrote:\n' >&2
        tail -n 40 "$GAME_LOG" | sed 's/^/    /' >&2
    fi
    exit 1
}

# ---------------------------------------------------------------- set-up

# need_tools <command>...: dies on the first one that is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
    done
}

# win_setup <venmora exe> <source dir>
win_setup() {
    [ $# -ge 2 ] || { echo "usage: $0 <venmora exe> <source dir>" >&2; exit 2; }
    EXE=$(realpath "$1")
    SRC=$(realpath "$2")
    SCRIPT=$(basename "$0" .sh)
    [ -x "$EXE" ] || die "no game executable at $EXE"
    # <build>/platform/venmora -> <build>/tests/tools/venmora_xsend
    BUILD=$(dirname "$(dirname "$EXE")")
    XSEND="$BUILD/tests/tools/venmora_xsend"
    [ -x "$XSEND" ] || die "no $XSEND: build the venmora_xsend target"
    ASSETS="$(dirname "$EXE")/assets"
    [ -f "$ASSETS/Picture1.png" ] || ASSETS="$SRC/assets"
    need_tools Xvfb xdotool xwd xwininfo convert
    SHOTS="$BUILD/screenshots"
    mkdir -p "$SHOTS"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/venmora-$SCRIPT.XXXXXX")
    GAME_PID="" XVFB_PID="" WIN="" GAME_LOG="" LAST_SHOT="" GAME_RUNS=0 PLAY_DIRS=0
    trap win_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

win_cleanup() {
    local rc=$?
    game_kill
    if [ -n "${XVFB_PID:-}" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [ "$rc" -eq 0 ] && [ -z "${VENMORA_KEEP_WORK:-}" ]; then
        rm -rf "${WORK:?}"
    else
        echo "-- work directory kept: $WORK" >&2
    fi
    exit "$rc"
}

# shellcheck source=tests/scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

xvfb_start() {
    xvfb_own "$WORK" || die "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    note "Xvfb on $DISPLAY"
}

# wm_start: openbox on the script's X server, waited for until it manages the
# screen; it ends with the server.
wm_start() {
    need_tools openbox xprop
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    local _
    for _ in $(seq 1 100); do
        wm_running && break
        sleep 0.1
    done
    wm_running || die "openbox did not start: $(cat "$WORK/openbox.log")"
    note "openbox runs"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# window_named <name>: the id of a visible window of exactly that name, once
# one shows within 5 s; nothing if none does.
window_named() {
    local id="" _
    for _ in $(seq 1 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# A fresh directory for the game to run in, with links to the seven sounds.
play_dir_new() {
    PLAY_DIRS=$((PLAY_DIRS + 1))
    PLAY="$WORK/play$PLAY_DIRS"
    mkdir -p "$PLAY"
    local wav count=0
    for wav in "$ASSETS"/*.wav; do
        [ -e "$wav" ] || continue
        ln -s "$wav" "$PLAY/$(basename "$wav")"
        count=$((count + 1))
    done
    [ "$count" -eq 7 ] || die "expected the seven sounds in $ASSETS, found $count"
}

# ---------------------------------------------------------------- the game process

game_alive() {
    [ -n "${GAME_PID:-}" ] || return 1
    local state
    state=$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# Starts the game in $PLAY and waits until its window shows the title screen.
game_start() {
    GAME_RUNS=$((GAME_RUNS + 1))
    GAME_LOG="$WORK/game$GAME_RUNS.log"
    (cd "$PLAY" && exec "$EXE") >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    WIN=""
    local i id
    for i in $(seq 1 150); do
        game_alive || die "the game ended during start-up"
        id=$(xdotool search --onlyvisible --name '^Venmora$' 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then WIN=$id; break; fi
        sleep 0.1
    done
    [ -n "$WIN" ] || die "no visible window named Venmora within 15 s of starting the game"
    wait_for 10 "the title screen (the title logo at (0,79))" title_shown
}

# game_kill: ends the game outright, if it runs: a signal would make it save
# as a close does.
game_kill() {
    if [ -n "${GAME_PID:-}" ]; then
        kill -9 "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    GAME_PID="" WIN=""
}

# Waits up to <seconds> for the game to end; GAME_RC is its exit status.
game_wait_exit() {
    local seconds=$1 i
    for i in $(seq 1 $((seconds * 10))); do
        game_alive || break
        sleep 0.1
    done
    game_alive && die "the game was still running ${seconds} s after $2"
    GAME_RC=0
    wait "$GAME_PID" || GAME_RC=$?
    GAME_PID=""
    WIN=""
}

# game_exits_cleanly <seconds> <what was done>: the game ends within that time,
# with status 0.
game_exits_cleanly() {
    game_wait_exit "$1" "$2"
    [ "$GAME_RC" -eq 0 ] || die "the game exited with status $GAME_RC after $2"
}

# game_ends_quietly <seconds> <what was done>: the game ends within that time,
# with status 0, and no notice comes up on the way out.
game_ends_quietly() {
    local seconds=$1 what=$2
    for _ in $(seq 1 20); do
        [ -z "$(notice_window)" ] || die "a notice came up on $what"
        game_alive || break
        sleep 0.1
    done
    game_exits_cleanly "$seconds" "$what"
}

# ---------------------------------------------------------------- input

move() { "$XSEND" move "$WIN" "$1" "$2"; }
click() { "$XSEND" click "$WIN" "$1" "$2"; }
close_window() { "$XSEND" close "$WIN"; }

# Other top-level windows named Venmora than the game's: the forfeit notice.
notice_window() {
    local id
    xwininfo -root -children 2>/dev/null | awk '$2 == "\"Venmora\":" {print $1}' | while read -r id; do
        if [ $((id)) -ne $((WIN)) ]; then echo "$id"; fi
    done | head -n 1 || true
}

# ---------------------------------------------------------------- looking at the screen

# A screenshot of the game's window; LAST_SHOT names it.
shot() {
    local file=$WORK/probe.png
    xwd -id "$WIN" -silent 2>/dev/null | convert xwd:- "png:$file" 2>/dev/null || return 1
    LAST_SHOT=$file
}

# keep <name>: the last screenshot, kept in the build tree (and for the README
# when VENMORA_SCREENSHOT_DIR is set and the name is one it shows).
keep() {
    local name=$1
    cp "$LAST_SHOT" "$SHOTS/$name.png"
    note "screenshot $SHOTS/$name.png"
    if [ -n "${VENMORA_SCREENSHOT_DIR:-}" ]; then
        case "$name" in
        title | onehand-round | twohand-withdraw | end-screen)
            mkdir -p "$VENMORA_SCREENSHOT_DIR"
            cp "$LAST_SHOT" "$VENMORA_SCREENSHOT_DIR/$name.png"
            ;;
        esac
    fi
}

# px <x> <y>: the colour RRGGBB of a pixel of the last screenshot.
px() { convert "$LAST_SHOT" -format "%[hex:p{$1,$2}]" info:; }

# count_colour <w> <h> <x> <y> <RRGGBB>: pixels of that colour in a rectangle.
count_colour() {
    convert "$LAST_SHOT" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- | grep -c "#$5" || true
}

# figure_diff <picture> <colour x> <colour y> <mask x> <mask y> <w> <h> <x> <y>:
# how many pixels under the mask's black differ from the colour cell, for the
# cell drawn at (x,y). 0 means the figure is on the screen there. For a stamp
# the cell is its own mask.
figure_diff() {
    local pic="$ASSETS/$1" w=$6 h=$7
    convert "$LAST_SHOT" -crop "${w}x${h}+$8+$9" +repage \
        \( "$pic" -crop "${w}x${h}+$4+$5" +repage \) -compose Lighten -composite \
        \( "$pic" -crop "${w}x${h}+$2+$3" +repage \) \
        -metric AE -compare -format '%[distortion]' info: 2>/dev/null
}

# opaque_diff <picture> <sx> <sy> <w> <h> <x> <y>: differing pixels of an opaque copy.
opaque_diff() {
    local pic="$ASSETS/$1"
    convert "$LAST_SHOT" -crop "$4x$5+$6+$7" +repage \( "$pic" -crop "$4x$5+$2+$3" +repage \) \
        -metric AE -compare -format '%[distortion]' info: 2>/dev/null
}

figure_at() { [ "$(figure_diff "$@")" = 0 ]; }
opaque_at() { [ "$(opaque_diff "$@")" = 0 ]; }
# bare_at <x> <y> <w> <h>: the bare board shows there.
bare_at() { opaque_at Picture1.png "$1" "$2" "$3" "$4" "$1" "$2"; }

# The pictures the game draws, by what they show.
title_shown() { opaque_at Picture9.png 0 0 352 84 0 79; }
janken_shown() { figure_at Picture2.png 0 0 228 0 228 70 85 170; }
pon_shown() { figure_at Picture2.png 0 96 228 96 228 70 75 170; }
start_banner_at() { figure_at Picture2.png 0 167 228 167 228 57 "$1" 170; }
kotti_shown() { figure_at Picture2.png 0 262 228 262 228 61 85 170; }
buttons_shown() { [ "$(px 44 391)" = FFFF80 ] && [ "$(px 244 391)" = FFFF80 ]; }
# hand_at <sheet> <hand 1-3> <x> <y>
hand_at() { figure_at "$1" 0 $((($2 - 1) * 68)) 75 $((($2 - 1) * 68)) 75 68 "$3" "$4"; }
# which_hand <sheet> <x> <y>: the hand 1-3 drawn there, or 0.
which_hand() {
    local h
    for h in 1 2 3; do
        if hand_at "$1" "$h" "$2" "$3"; then echo "$h"; return; fi
    done
    echo 0
}
# The round result panel at (18,377): win, lose, draw, or none.
panel_shown() {
    local row name
    for row in 0 1 2; do
        name=$(echo win lose draw | cut -d' ' -f$((row + 1)))
        if opaque_at Picture5.png 0 $((row * 91)) 326 91 18 377; then echo "$name"; return; fi
    done
    echo none
}
# The end screen: the face (stamped at (80,152)) and the result text (at (5,47)).
# end_shown <win|lose|draw>: the face and text of that outcome, seen from the player.
end_face_row() { case $1 in win) echo 0 ;; lose) echo 187 ;; draw) echo 374 ;; esac; }
end_text_row() { case $1 in win) echo 0 ;; lose) echo 99 ;; draw) echo 198 ;; esac; }
end_shown() {
    local f t
    f=$(end_face_row "$1") t=$(end_text_row "$1")
    figure_at Picture8.png 0 "$f" 0 "$f" 208 187 80 152 && figure_at Picture7.png 0 "$t" 339 "$t" 339 99 5 47
}
# Which outcome the end screen shows, or none.
end_screen() {
    local o
    for o in win lose draw; do
        if end_shown "$o"; then echo "$o"; return; fi
    done
    echo none
}

# wait_for <seconds> <what is expected on screen> <test> [args]: takes
# screenshots until the test holds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        game_alive || die "the game ended while waiting for $what"
        if shot && "$@"; then return 0; fi
        [ "$SECONDS" -lt "$deadline" ] || die "waited ${seconds} s for $what"
        sleep 0.1
    done
}

# ---------------------------------------------------------------- the records file

# The ten values, comma-separated, or "none" when there is no file.
records() {
    if [ -f "$PLAY/deta.zef" ]; then tr -d '\r\n' <"$PLAY/deta.zef"; else echo none; fi
}

# Changes whenever the file is written again, even with the same values: the
# game saves through a new file renamed over the old one.
records_stamp() { stat -c '%i %y' "$PLAY/deta.zef" 2>/dev/null || echo none; }

# records_after <values> <mode 1|2> <win|lose|draw|forfeit>: the values once
# that match is counted. Fields: wins m1 m2, losses m1 m2, draws m1 m2,
# best run m1 m2, current run m1 m2.
records_after() {
    local -a v
    IFS=, read -r -a v <<<"$1"
    local m=$(($2 - 1))
    case $3 in
    win)
        v[m]=$((v[m] + 1))
        v[8 + m]=$((v[8 + m] + 1))
        [ "${v[8 + m]}" -gt "${v[6 + m]}" ] && v[6 + m]=${v[8 + m]}
        ;;
    lose | forfeit)
        v[2 + m]=$((v[2 + m] + 1))
        v[8 + m]=0
        ;;
    draw) v[4 + m]=$((v[4 + m] + 1)) ;;
    esac
    (IFS=,; echo "${v[*]}")
}

# ---------------------------------------------------------------- the rules, for following a match

# beats <a> <b>: hand a beats hand b (1 rock, 2 scissors, 3 paper).
beats() { [ $(($1 % 3 + 1)) -eq "$2" ]; }
# The round seen from the player: win, lose or draw.
judge() {
    if [ "$1" -eq "$2" ]; then echo draw; elif beats "$1" "$2"; then echo win; else echo lose; fi
}
# The winner's points by the hand it won with.
hand_points() { case $1 in 1) echo 3 ;; 2) echo 4 ;; 3) echo 5 ;; esac; }
# score_round <player hand> <computer hand>: adds the round to YS and CS.
score_round() {
    case $(judge "$1" "$2") in
    draw) YS=$((YS + 1)) CS=$((CS + 1)) ;;
    win) YS=$((YS + $(hand_points "$1"))) CS=$((CS + 2)) ;;
    lose) YS=$((YS + 2)) CS=$((CS + $(hand_points "$2"))) ;;
    esac
}
# The hand the computer must have shown for that result against the player's.
computer_hand_for() {
    case $2 in
    draw) echo "$1" ;;
    win) echo $(($1 % 3 + 1)) ;;
    lose) echo $((($1 + 1) % 3 + 1)) ;;
    esac
}
# The match outcome from the scores after its last round, or "running".
match_outcome() {
    local c=$CS y=$YS
    if [ "$c" -lt 20 ] && [ "$y" -lt 20 ]; then echo running
    elif [ "$c" -eq 20 ] && [ "$y" -ne 20 ]; then echo lose
    elif [ "$c" -ne 20 ] && [ "$y" -eq 20 ]; then echo win
    elif [ "$c" -lt 20 ] && [ "$y" -gt 20 ]; then echo lose
    elif [ "$c" -gt 20 ] && [ "$y" -lt 20 ]; then echo win
    else echo draw
    fi
}

# ---------------------------------------------------------------- playing

# The centre of hand button k.
button_x() { echo $((79 + ($1 - 1) * 100)); }
BUTTON_Y=424

# Pips on screen: pip i of the player at (25 or 37, 340 - 15 (i-1 mod 10)),
# of the computer at (329 or 317, 29 + 15 (i-1 mod 10)); a pip turns the
# board's silver star pink. pips_shown <player score> <computer score> checks
# the first twenty of each side.
pips_shown() {
    local fmt="" i x y
    for i in $(seq 1 20); do
        if [ "$i" -le 10 ]; then x=25; else x=37; fi
        y=$((340 - 15 * ((i - 1) % 10)))
        fmt+="%[hex:p{$((x + 5)),$((y + 5))}] "
    done
    for i in $(seq 1 20); do
        if [ "$i" -le 10 ]; then x=329; else x=317; fi
        y=$((29 + 15 * ((i - 1) % 10)))
        fmt+="%[hex:p{$((x + 5)),$((y + 5))}] "
    done
    local -a got
    read -r -a got <<<"$(convert "$LAST_SHOT" -format "$fmt" info:)"
    local want
    for i in $(seq 0 39); do
        if [ "$i" -lt 20 ]; then
            if [ $((i + 1)) -le "$1" ]; then want=FF0080; else want=C0C0C0; fi
        else
            if [ $((i - 19)) -le "$2" ]; then want=FF0080; else want=C0C0C0; fi
        fi
        [ "${got[i]}" = "$want" ] || return 1
    done
}

# title_choose <1|2>: highlights a mode in the title menu and presses.
title_choose() {
    local y=$((230 + ($1 - 1) * 50)) other=$((1 + $1 % 2))
    move 150 "$y"
    wait_for 5 "\"$(mode_name "$1")\" highlighted in yellow after moving over it" item_yellow_title "$1"
    local n
    n=$(count_colour 131 49 121 $((208 + (other - 1) * 49)) FFFF00)
    [ "$n" -eq 0 ] || die "the other title item is yellow too ($n yellow pixels)"
    click 150 "$y"
}
mode_name() { if [ "$1" = 1 ]; then echo 片手モード; else echo 両手モード; fi; }
item_yellow_title() { [ "$(count_colour 131 49 121 $((208 + ($1 - 1) * 49)) FFFF00)" -gt 100 ]; }

# wait_opening: the start banner rests at x 80 for a tick, slides out, and the
# "じゃんけん" banner waits over the hand buttons.
wait_opening() {
    wait_for 5 "the start banner \"試合開始！\" at rest at (80,170) after the slide-in" start_banner_at 80
    wait_for 5 "the \"じゃんけん\" banner at (85,170) over the hand buttons after the slide-out" opening_done
}
opening_done() { janken_shown && buttons_shown; }

# The record lines at the top of the board, as a picture of their own.
record_lines_keep() { convert "$LAST_SHOT" -crop 300x45+0+0 +repage "png:$1"; }
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

# Plays one one-hand round from phase 2. Follows the scores in YS and CS, and
# says in ROUND_END whether the next round opened (next) or the match ended (end).
onehand_round() {
    local k=$((RANDOM % 3 + 1)) result c
    click "$(button_x "$k")" $BUTTON_Y
    wait_for 5 "a round result panel at (18,377) after pressing hand button $k" round_result_seen
    result=$ROUND_RESULT
    hand_at Picture3.png "$k" 142 260 || die "the player's hand $k is not at (142,260) with the $result panel"
    pon_shown || die "no \"ぽん！\" banner at (75,170) with the round result"
    c=$(computer_hand_for "$k" "$result")
    hand_at Picture4.png "$c" 142 50 ||
        die "the panel says $result for hand $k, but the computer's hand at (142,50) is not hand $c (it is $(which_hand Picture4.png 142 50))"
    round_done "$k" "$c" "$result" "player $k, computer $c"
}
round_result_seen() {
    ROUND_RESULT=$(panel_shown)
    [ "$ROUND_RESULT" != none ]
}

# round_done <player's hand> <computer's hand> <result> <the hands, for the note>:
# a round of either mode once its result is checked. The two hands that met
# score it; ROUND_SHOT names a screenshot of the result, taken once.
round_done() {
    score_round "$1" "$2"
    ROUNDS=$((ROUNDS + 1))
    note "round $ROUNDS: $4: $3; $YS to $CS"
    [ -n "${ROUND_SHOT:-}" ] && { keep "$ROUND_SHOT"; ROUND_SHOT=""; }
    after_round
}

# After a round's result: two ticks later either the next round's buttons and
# "じゃんけん" banner or the match end's face.
after_round() {
    wait_for 6 "either the next round (buttons and \"じゃんけん\" banner) or the match end (a face at (80,152)) two ticks after the round result" next_or_end
    if [ "$ROUND_END" = next ]; then
        [ "$(match_outcome)" = running ] || die "the scores are $YS to $CS, yet a new round opened"
        pips_shown "$YS" "$CS" || die "the pips do not show the scores $YS (player) and $CS (computer) at the next round"
    else
        [ "$(match_outcome)" != running ] || die "the match ended at $YS to $CS"
    fi
}
next_or_end() {
    if opening_done; then ROUND_END=next; return 0; fi
    if [ "$(end_screen)" != none ]; then ROUND_END=end; return 0; fi
    return 1
}

# play_match <mode> <round>: from the first round of a new match to its end
# screen, one <round> after another. Checks the end screen and the records;
# leaves the end screen in LAST_SHOT. REC_BEFORE must hold the records from
# before the match.
play_match() {
    YS=0 CS=0 ROUNDS=0 ROUND_END=next
    while [ "$ROUND_END" = next ]; do
        [ "$ROUNDS" -lt 40 ] || die "no match end after 40 rounds"
        "$2"
    done
    match_end_check "$1"
}
play_onehand_match() { play_match 1 onehand_round; }

# onehand_match_from_title [records before]: from the title, a one-hand match
# played to its end screen; the records before it are all zeros unless given.
# shellcheck disable=SC2120  # the argument is optional
onehand_match_from_title() {
    title_choose 1
    wait_opening
    REC_BEFORE=${1:-0,0,0,0,0,0,0,0,0,0}
    play_onehand_match
}

# The match end as the player sees it: face and text of the outcome that the
# scores give, and exactly that match counted into the records of the mode.
match_end_check() {
    local mode=$1 want shown
    want=$(match_outcome)
    shown=$(end_screen)
    [ "$shown" = "$want" ] || die "the scores ended at $YS to $CS (player to computer), which is '$want', but the end screen shows '$shown'"
    note "match end: $shown at $YS to $CS"
    local expected got
    expected=$(records_after "$REC_BEFORE" "$mode" "$want")
    got=$(records)
    [ "$got" = "$expected" ] || die "records after a '$want' in mode $mode: expected $expected (from $REC_BEFORE), the file holds $got"
    MATCH_OUTCOME=$want
}

# endmenu_choose <1|2|3>: waits for the end menu, highlights the item and presses.
endmenu_choose() {
    local item=$1 x
    case $item in 1) x=50 ;; 2) x=170 ;; 3) x=280 ;; esac
    local deadline=$((SECONDS + 6)) nudge=0
    # Moves in phase 4 do nothing; once the menu shows, the next move lights
    # the item. The pointer is nudged each time, since a move to where it
    # already is reports nothing.
    while :; do
        game_alive || die "the game ended while waiting for the end menu"
        move $((x + nudge)) 420
        nudge=$((1 - nudge))
        sleep 0.05
        if shot && [ "$(endmenu_yellow "$item")" -gt 30 ]; then break; fi
        [ "$SECONDS" -lt "$deadline" ] || die "waited 6 s for the end menu item $item to light up yellow under the pointer"
        sleep 0.1
    done
    local other
    for other in 1 2 3; do
        [ "$other" = "$item" ] && continue
        [ "$(endmenu_yellow "$other")" -eq 0 ] || die "end menu item $other is yellow although the pointer is over item $item"
        [ "$(endmenu_white "$other")" -gt 30 ] || die "end menu item $other is not printed in white"
    done
    [ "$(end_screen)" = "$MATCH_OUTCOME" ] || die "the face and result text went away with the end menu"
    click "$x" 420
}
endmenu_rect() { case $1 in 1) echo "77 39 20 400" ;; 2) echo "69 39 134 400" ;; 3) echo "110 39 233 400" ;; esac; }
# shellcheck disable=SC2046  # the rectangle is four numbers
endmenu_yellow() { count_colour $(endmenu_rect "$1") FFFF00; }
# shellcheck disable=SC2046
endmenu_white() { count_colour $(endmenu_rect "$1") FFFFFF; }
# The end menu is up: its first and last items printed in white.
endmenu_shown() { [ "$(endmenu_white 1)" -gt 30 ] && [ "$(endmenu_white 3)" -gt 30 ]; }

# Two-hand mode, from phase 7: both hands of each side, then the prompt.
# Leaves P1 P2 (player's hands) and C1 C2 (the computer's).
twohand_show_hands() {
    P1=$((RANDOM % 3 + 1))
    click "$(button_x "$P1")" $BUTTON_Y
    wait_for 5 "the player's first hand $P1 at (80,260) and a computer's hand at (80,50) after the first press" first_pair_seen
    pon_shown || die "no \"ぽん！\" banner at (75,170) after the first hand"
    buttons_shown || die "the hand buttons went away after the first hand"
    P2=$((RANDOM % 3 + 1))
    click "$(button_x "$P2")" $BUTTON_Y
    wait_for 5 "the player's second hand $P2 at (205,260) and a computer's second hand at (205,50) after the second press" second_pair_seen
    [ "$C2" -ne "$C1" ] || die "the computer showed the same hand $C1 twice"
    hand_at Picture10.png "$P1" 80 260 || die "the player's first hand went away with the second"
    hand_at Picture4.png "$C1" 80 50 || die "the computer's first hand went away with its second"
}
first_pair_seen() {
    hand_at Picture10.png "$P1" 80 260 || return 1
    C1=$(which_hand Picture4.png 80 50)
    [ "$C1" -ne 0 ]
}
second_pair_seen() {
    hand_at Picture3.png "$P2" 205 260 || return 1
    C2=$(which_hand Picture11.png 205 50)
    [ "$C2" -ne 0 ]
}

# The withdrawal prompt, one tick after the second pair: "こっちひいて" banner,
# the prompt printed in white on a black box over the hand buttons.
wait_prompt() {
    wait_for 4 "the withdrawal prompt (\"こっちひいて\" banner at (85,170), prompt text on a black box over the buttons)" prompt_seen
    local h
    for h in "Picture10.png $P1 80 260" "Picture3.png $P2 205 260" "Picture4.png $C1 80 50" "Picture11.png $C2 205 50"; do
        # shellcheck disable=SC2086
        hand_at $h || die "a hand ($h) is missing at the withdrawal prompt"
    done
}
prompt_seen() {
    kotti_shown && [ "$(px 44 391)" = 000000 ] && [ "$(count_colour 300 24 30 410 FFFFFF)" -gt 100 ]
}

# twohand_withdraw: presses one of the player's own hands at the prompt and
# checks the round: the pressed hand goes, one computer's hand goes, and the
# panel judges the two that stay.
twohand_withdraw() {
    local w=$((RANDOM % 2 + 1)) keep_p gone_x keep_x
    if [ "$w" = 1 ]; then gone_x=80 keep_x=205 keep_p=$P2; else gone_x=205 keep_x=80 keep_p=$P1; fi
    click $((gone_x + 37)) 294
    wait_for 5 "a round result panel at (18,377) after withdrawing the player's hand at ($gone_x,260)" round_result_seen
    local result=$ROUND_RESULT ck
    bare_at "$gone_x" 260 75 68 || die "the withdrawn hand at ($gone_x,260) is still on the board"
    if [ "$keep_x" = 80 ]; then
        hand_at Picture10.png "$keep_p" 80 260 || die "the player's kept first hand is not at (80,260)"
    else
        hand_at Picture3.png "$keep_p" 205 260 || die "the player's kept second hand is not at (205,260)"
    fi
    if bare_at 80 50 75 68 && hand_at Picture11.png "$C2" 205 50; then ck=$C2
    elif bare_at 205 50 75 68 && hand_at Picture4.png "$C1" 80 50; then ck=$C1
    else die "after the withdrawal the computer should keep exactly one of its hands $C1 (80,50) and $C2 (205,50)"
    fi
    pon_shown || die "no \"ぽん！\" banner at (75,170) with the round result"
    [ "$(judge "$keep_p" "$ck")" = "$result" ] ||
        die "the player kept hand $keep_p, the computer hand $ck, but the panel shows $result"
    round_done "$keep_p" "$ck" "$result" "player $P1 $P2 keeps $keep_p, computer $C1 $C2 keeps $ck"
}

# A two-hand round from phase 7; PROMPT_SHOT names a screenshot of the
# withdrawal prompt, taken once.
twohand_round() {
    twohand_show_hands
    wait_prompt
    [ -n "${PROMPT_SHOT:-}" ] && { keep "$PROMPT_SHOT"; PROMPT_SHOT=""; }
    twohand_withdraw
}
play_twohand_match() { play_match 2 twohand_round; }

# close_with_notice <mode>: closes the window during a match; the forfeit
# notice must come up before anything is written, and the closing then counts
# a lost match for the mode. NOTICE_SHOT names a screenshot of the notice.
close_with_notice() {
    local mode=$1 before after notice="" i
    before=$(records)
    close_window
    for i in $(seq 1 50); do
        notice=$(notice_window)
        [ -n "$notice" ] && break
        game_alive || die "the game ended on closing during a match without the forfeit notice"
        sleep 0.1
    done
    [ -n "$notice" ] || die "no forfeit notice window (\"試合放棄は負けだよ\") within 5 s of closing during a match"
    local geo
    geo=$(xwininfo -id "$notice" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$geo" != 352x469 ] || die "the second Venmora window has the game window's size, not a notice's"
    sleep 0.3
    game_alive || die "the game ended while its forfeit notice was open"
    [ "$(records)" = "$before" ] || die "the records file changed while the forfeit notice was still open"
    if [ -n "${NOTICE_SHOT:-}" ]; then
        xwd -id "$notice" -silent | convert xwd:- "png:$SHOTS/$NOTICE_SHOT.png"
        note "screenshot $SHOTS/$NOTICE_SHOT.png"
    fi
    xdotool key --window "$notice" Return
    game_exits_cleanly 10 "answering the forfeit notice"
    [ -z "$(notice_window)" ] || die "the forfeit notice is still open after the game ended"
    if [ "$before" = none ]; then before=0,0,0,0,0,0,0,0,0,0; fi
    after=$(records_after "$before" "$mode" forfeit)
    [ "$(records)" = "$after" ] || die "records after a forfeit in mode $mode: expected $after (from $before), the file holds $(records)"
    note "forfeit counted for mode $mode: $(records)"
}
