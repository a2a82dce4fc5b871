#!/usr/bin/env bash
# The real window under Xvfb: its caption, size and place, the title screen
# pixel for pixel against the headless drawing, a highlight shown without a
# refresh, a polite close that ends the program with the records written, and
# the forfeit notice, during which ticks go on and presses are dropped.
# Arguments: the venmora executable and the source directory.
set -uo pipefail
exe=$(realpath "$1")
build=$(realpath "$(dirname "$exe")/..")
tools="$build/tests/tools"
shots="$build/tests/window-shots"
mkdir -p "$shots"

for t in venmora_render_title venmora_xsend; do
  [ -x "$tools/$t" ] || { echo "missing helper $tools/$t: build the test tools first"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then
    # The notice runs in a child of the game that ignores SIGTERM; leave none behind.
    local kids
    kids=$(pgrep -P "$game_pid" 2>/dev/null)
    kill -9 "$game_pid" $kids 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
ok() { echo "ok   $*"; }

# --- An X server of our own on a free display --------------------------------
# shellcheck source=tests/scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/lib/xvfb.sh"
xvfb_own "$work" || { echo "cannot start Xvfb"; cat "$work/xvfb.log"; exit 1; }
xvfb_pid=$XVFB_PID

# --- The game and its pictures ----------------------------------------------------
# The game's own pictures when they are all there, else stand-ins of the right
# sizes with visible sprites, in a copy of the program.
assets="$(dirname "$exe")/assets"
game="$exe"
complete=1
for i in $(seq 11); do [ -f "$assets/Picture$i.png" ] || complete=0; done
if [ "$complete" -eq 0 ]; then
  mkdir -p "$work/prog/assets"
  cp "$exe" "$work/prog/venmora"
  game="$work/prog/venmora"
  assets="$work/prog/assets"
  sheet() { # file w h cellw cellh colour
    local draw=() y
    for ((y = 0; y + $5 <= $3; y += $5)); do
      draw+=(-fill "$6" -draw "rectangle 4,$((y + 4)) $(($4 - 5)),$((y + $5 - 5))")
      draw+=(-fill black -draw "rectangle $(($4 + 4)),$((y + 4)) $((2 * $4 - 5)),$((y + $5 - 5))")
    done
    convert -size "${2}x${3}" xc:white "${draw[@]}" "PNG24:$1"
  }
  convert -size 363x487 xc:'#008000' -fill black -draw 'rectangle 18,377 342,467' "PNG24:$assets/Picture1.png"
  sheet "$assets/Picture2.png" 456 324 228 57 yellow
  for i in 3 4 10 11; do sheet "$assets/Picture$i.png" 150 204 75 68 pink; done
  convert -size 326x273 xc:black -fill orange -draw 'rectangle 20,20 300,70' "PNG24:$assets/Picture5.png"
  sheet "$assets/Picture6.png" 22 11 11 11 magenta
  sheet "$assets/Picture7.png" 678 297 339 99 red
  convert -size 208x561 xc:white -fill black -draw 'rectangle 20,20 180,24' "PNG24:$assets/Picture8.png"
  convert -size 363x84 xc:black -fill red -draw 'rectangle 10,10 350,70' "PNG24:$assets/Picture9.png"
  echo "note: the art is not all there yet; testing with stand-in pictures"
fi

shot() { # window name: the client area as raw RGB, and a PNG to look at
  xwd -id "$1" -silent >"$work/$2.xwd" &&
    convert "xwd:$work/$2.xwd" "rgb:$work/$2.rgb" &&
    convert "xwd:$work/$2.xwd" "png:$shots/$2.png"
}
expected() { # name [X Y]
  (cd "$work" && "$tools/venmora_render_title" "$assets" "$work/$1.ppm" "${@:2}") &&
    convert "$work/$1.ppm" "rgb:$work/$1-expected.rgb"
}
# Milliseconds since the epoch, for deadlines shorter than a second.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# poll_shot <ms> <name> <test> [args]: screenshots the window as <name> until
# the test holds; 1 if it still did not when the time was up.
poll_shot() {
  local deadline=$(($(now_ms) + $1)) name=$2
  shift 2
  while :; do
    if shot "$window" "$name" && "$@"; then return 0; fi
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
matches_expected() { cmp -s "$work/$1.rgb" "$work/$1-expected.rgb"; }
differs_from() { ! cmp -s "$work/$1.rgb" "$work/$2.rgb"; }
# crop_same <name> <picture> <sx> <sy> <w> <h> <x> <y>: the shot shows that part
# of the picture, copied opaque, at (x,y).
crop_same() {
  [ "$(convert "xwd:$work/$1.xwd" -crop "$5x$6+$7+$8" +repage \( "$assets/$2" -crop "$5x$6+$3+$4" +repage \) \
    -metric AE -compare -format '%[distortion]' info: 2>/dev/null)" = 0 ]
}
# figure_shown <name> <picture> <colour x> <colour y> <mask x> <mask y> <w> <h> <x> <y>:
# the shot shows that sprite drawn transparent at (x,y), wherever its mask is black.
figure_shown() {
  local pic="$assets/$2" w=$7 h=$8
  [ "$(convert "xwd:$work/$1.xwd" -crop "${w}x${h}+$9+${10}" +repage \
    \( "$pic" -crop "${w}x${h}+$5+$6" +repage \) -compose Lighten -composite \
    \( "$pic" -crop "${w}x${h}+$3+$4" +repage \) \
    -metric AE -compare -format '%[distortion]' info: 2>/dev/null)" = 0 ]
}
title_logo_shown() { crop_same "$1" Picture9.png 0 0 352 84 0 79; }
janken_shown() { figure_shown "$1" Picture2.png 0 0 228 0 228 70 85 170; }

same_pixels() { # name
  if matches_expected "$1"; then
    ok "$1: the window shows exactly the headless drawing"
  else
    convert "$work/$1.ppm" "png:$shots/$1-expected.png"
    local diff
    diff=$(compare -metric AE "$shots/$1.png" "$shots/$1-expected.png" "$shots/$1-diff.png" 2>&1)
    fail "$1: $diff pixels differ from the headless drawing (see $shots)"
  fi
}

start_game() { # run dir
  mkdir -p "$1"
  (cd "$1" && exec "$game" >"$1/stderr.txt" 2>&1) &
  game_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Venmora$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$window" ] || { fail "no window named Venmora appeared"; cat "$1/stderr.txt"; exit 1; }
  # Mapped under the pointer, the window gets its pointer-enter first; our own
  # moves come after that only once it is viewable.
  for _ in $(seq 50); do
    xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && break
    sleep 0.1
  done
  # The title screen has been presented once the logo shows.
  poll_shot 10000 started title_logo_shown started || fail "no title logo on the window within 10 s"
}

wait_exit() { # seconds -> sets status
  status=""
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      status=$?
      game_pid=""
      return
    fi
    sleep 0.1
  done
}

notice_window() { # the message box: another top-level window captioned Venmora
  xwininfo -root -tree | awk '/"Venmora"/ {print $1}' | while read -r id; do
    [ $((id)) -ne $((window)) ] && echo "$id"
  done | head -1
}

records_ok() { # run dir, expected line or "" for any ten numbers
  local f="$1/deta.zef"
  if [ ! -f "$f" ]; then
    fail "no records file written in $1"
    return
  fi
  local line
  line=$(tr -d '\r' <"$f" | head -1 | tr -s ' ,' '  ' | sed 's/^ //; s/ $//')
  if [ -n "$2" ]; then
    [ "$line" = "$2" ] && ok "records file: $line" || fail "records file holds '$line', expected '$2'"
  else
    [ "$(echo "$line" | wc -w)" -eq 10 ] && ok "records file: $line" || fail "records file holds '$line'"
  fi
}

# --- 1. The title screen, a highlight, a polite close --------------------------------
run1="$work/run-title"
start_game "$run1"

name=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p')
[ "$name" = "Venmora" ] && ok "caption: $name" || fail "caption is '$name'"

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
[ "$width" = 352 ] && [ "$height" = 469 ] && ok "client area ${width}x${height}" ||
  fail "client area is ${width}x${height}, expected 352x469"
# Centred on 1024 x 768: the outer corner at (332.5, 141.5); no window manager, so no frame.
if [ $((left - 332)) -ge 0 ] && [ $((left - 332)) -le 1 ] && [ $((top - 141)) -ge 0 ] && [ $((top - 141)) -le 1 ]; then
  ok "placed at ($left,$top)"
else
  fail "placed at ($left,$top), expected about (332.5,141.5)"
fi
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 352 by 469' <<<"$hints" && grep -q 'maximum size: 352 by 469' <<<"$hints" &&
  ok "fixed size: the window cannot be resized or maximised" || fail "size hints do not fix the size: $hints"

# Xvfb's pointer sits in the middle of the screen, over the first item, and
# cannot be moved here: a motion to a blank spot puts both items back to white.
"$tools/venmora_xsend" move "$window" 5 5
expected title && { poll_shot 5000 title matches_expected title; same_pixels title; }

# The second item lights up on a motion alone: printed text reaches the screen
# when the handler returns.
"$tools/venmora_xsend" move "$window" 130 275
expected title-highlight 130 275 && { poll_shot 5000 title-highlight matches_expected title-highlight; same_pixels title-highlight; }

"$tools/venmora_xsend" close "$window"
wait_exit 20
if [ "$status" = 0 ]; then ok "closed at the title: exit status 0"; else fail "close at the title: exit status '${status:-still running}'"; cat "$run1/stderr.txt"; fi
records_ok "$run1" "0 0 0 0 0 0 0 0 0 0"

# --- 2. The forfeit notice: ticks go on, presses are dropped ------------------------------
run2="$work/run-forfeit"
start_game "$run2"
"$tools/venmora_xsend" click "$window" 130 230
# The close waits in the queue until the slide-in is over: the notice opens in
# phase 1, with Timer1 running for the tick that ends the banner's rest.
"$tools/venmora_xsend" close "$window"
box=""
for _ in $(seq 100); do
  box=$(notice_window)
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -z "$box" ]; then
  fail "no notice appeared on closing during a match"
  cat "$run2/stderr.txt"
else
  ok "the notice is open"
  # It opens over the middle of the game; aside, the board shows whole (no
  # window manager here, so the move is the client's own).
  xdotool windowmove "$box" 400 0 2>/dev/null || true
  shot "$window" notice-opened
  # The tick that ends the banner's rest slides it out and calls "じゃんけん".
  if poll_shot 3000 notice-after-tick janken_shown notice-after-tick; then
    ok "a tick was delivered while the notice was open"
  else
    fail "no \"じゃんけん\" banner within 3 s with the notice open: the tick was not delivered"
  fi
  # A press on the rock button would play a round at once; with the notice open
  # the screen must stay as it is.
  "$tools/venmora_xsend" click "$window" 79 420
  if poll_shot 1000 notice-after-press differs_from notice-after-tick notice-after-press; then
    fail "a press with the notice open reached the game"
  else
    ok "a press with the notice open was dropped"
  fi
  xwd -id "$box" -silent 2>/dev/null | convert xwd:- "png:$shots/notice.png" 2>/dev/null
  kill -0 "$game_pid" 2>/dev/null && ok "the program waits while the notice is open" ||
    fail "the program ended with the notice open"
  xdotool key --window "$box" Return 2>/dev/null
  wait_exit 20
  if [ "$status" = 0 ]; then ok "notice answered: exit status 0"; else fail "after the notice: exit status '${status:-still running}'"; cat "$run2/stderr.txt"; fi
  # The tick ended the opening, so the match was still running: one lost match
  # of mode 1 (the file runs array by array: wins 1 2, losses 1 2, ...).
  records_ok "$run2" "0 0 1 0 0 0 0 0 0 0"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed; screenshots in $shots"
  exit 1
fi
echo "all window checks passed; screenshots in $shots"
