#!/usr/bin/env bash
# The forfeit notice under a window manager (openbox): a close that comes
# while another window has the focus and covers the game, as from a taskbar's
# close button, brings the notice up above that window, with the input focus,
# so that the keyboard answers it. The notice is transient for the game's
# window and carries the game's window class, the one that the desktop entry
# names, and the game's icon. Its one OK button, its frame's close button and
# the Escape key answer it too; a press beside the button does not.
#
#   bash notice_on_top_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"
need_tools openbox xev xprop
xvfb_start
wm_start

play_dir_new
game_start
move 10 10
title_choose 1
wait_opening

# A window that takes the focus, over the whole of the game's; it ends with
# the X server when the script ends.
xev -geometry 1000x740+0+0 -name other >/dev/null 2>&1 &
other=$(window_named other)
[ -n "$other" ] || die "the other window did not come up"
xdotool windowactivate --sync "$other" >/dev/null 2>&1 || true
focused() { [ "$(($(xdotool getwindowfocus)))" -eq "$(($1))" ]; }
for _ in $(seq 1 30); do focused "$other" && break; sleep 0.1; done
focused "$other" || die "the other window did not take the focus"

# Bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# above <a> <b>: window a is stacked above window b.
above() {
    local pos=0 w pa=-1 pb=-1
    for w in $(stacking); do
        [ $((w)) -eq $(($1)) ] && pa=$pos
        [ $((w)) -eq $(($2)) ] && pb=$pos
        pos=$((pos + 1))
    done
    [ "$pa" -ge 0 ] && [ "$pb" -ge 0 ] && [ "$pa" -gt "$pb" ]
}
above "$other" "$WIN" || die "the other window is not over the game's before the close: $(stacking)"

note "closing the game's window while the other window has the focus"
close_window
# The window manager frames every window and lists the ones it manages: the
# notice is the new one.
notice=""
notice_mapped() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
        if [ $((id)) -eq $((WIN)) ] || [ $((id)) -eq $((other)) ]; then continue; fi
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
        notice=$id
        return 0
    done
    return 1
}
for _ in $(seq 1 50); do notice_mapped && break; sleep 0.1; done
[ -n "$notice" ] || die "no forfeit notice mapped within 5 s of the close"
# A moment for the window manager to settle the focus and the stacking.
sleep 0.5
note "notice $notice over the game $WIN; the other window $other"
[ "$(xprop -id "$notice" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"$/\1/p')" = Venmora ] || die "the new window is not captioned Venmora: $(xprop -id "$notice" _NET_WM_NAME)"

above "$notice" "$other" || die "the notice is not stacked above the other window: $(stacking) (notice $notice, other $other)"
above "$notice" "$WIN" || die "the notice is not stacked above the game's window: $(stacking)"
focused "$notice" || die "the notice does not have the input focus; $(xdotool getwindowfocus) has"
transient=$(xprop -id "$notice" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
if [ -z "$transient" ] || [ $((transient)) -ne $((WIN)) ]; then
    die "the notice is not transient for the game's window: WM_TRANSIENT_FOR is '$transient'"
fi

# Seen on the screen: what the root shows where the notice is, is the notice.
geometry=$(xwininfo -id "$notice" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
xwd -root -silent | convert xwd:- -crop "$geometry" +repage "png:$WORK/root-at-notice.png"
xwd -id "$notice" -silent | convert xwd:- "png:$SHOTS/notice-on-top.png"
note "screenshot $SHOTS/notice-on-top.png"
differ=$(compare -metric AE "$WORK/root-at-notice.png" "$SHOTS/notice-on-top.png" null: 2>&1 || true)
[ "$differ" = 0 ] || die "the screen at $geometry is not the notice ($differ pixels differ): something covers it"

# The window class: the same as the game's, and the one the desktop entry names.
class_of() { xprop -id "$1" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p'; }
game_class=$(class_of "$WIN")
entry_class=$(sed -n 's/^StartupWMClass=//p' "$SRC/packaging/venmora.desktop")
[ -n "$entry_class" ] || die "the desktop entry names no StartupWMClass"
[ "$game_class" = "$entry_class" ] || die "the game's window class '$game_class' is not the desktop entry's '$entry_class'"
[ "$(class_of "$notice")" = "$game_class" ] || die "the notice's window class '$(class_of "$notice")' is not the game's '$game_class'"
icon_of() { xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' | md5sum; }
no_icon=$(printf '' | md5sum)
[ "$(icon_of "$WIN")" != "$no_icon" ] || die "the game's window has no icon"
[ "$(icon_of "$notice")" = "$(icon_of "$WIN")" ] || die "the notice's icon is not the game's"
note "class '$game_class' and the game's icon on both windows"

# The keyboard goes to the focused window: Return answers the notice.
xdotool key Return
game_exits_cleanly 10 "answering the notice with the Return key"
[ "$(records)" = 0,0,1,0,0,0,0,0,0,0 ] || die "expected one lost one-hand match after the forfeit, the file holds $(records)"
note "forfeit counted: $(records)"

# answer <how>: answers the open notice in that way.
answer() {
    local w h
    read -r w h <<<"$(xwininfo -id "$notice" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
    case $1 in
    # The button stands centred at the bottom, 14 pixels above the edge and 26 high.
    ok) "$XSEND" click "$notice" $((w / 2)) $((h - 14 - 13)) ;;
    beside) "$XSEND" click "$notice" 4 4 ;;
    frame) "$XSEND" close "$notice" ;;
    escape) xdotool key --window "$notice" Escape ;;
    esac
}
for how in "beside ok" frame escape; do
    note "answering the notice: $how"
    play_dir_new
    game_start
    move 10 10
    title_choose 2
    wait_opening
    close_window
    notice=""
    for _ in $(seq 1 50); do notice_mapped && break; sleep 0.1; done
    [ -n "$notice" ] || die "no forfeit notice mapped within 5 s of the close"
    for step in $how; do
        answer "$step"
        if [ "$step" = beside ]; then
            sleep 0.5
            game_alive || die "a press beside the OK button answered the notice"
            [ "$(records)" = none ] || die "the records were written while the notice was open"
        fi
    done
    game_exits_cleanly 5 "answering the notice ($how)"
    [ "$(records)" = 0,0,0,1,0,0,0,0,0,0 ] || die "expected one lost two-hand match, the file holds $(records)"
done
note "ok"
