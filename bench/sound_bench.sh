#!/usr/bin/env bash
# Sound at a real sound server: PulseAudio with one null sink, in a runtime
# directory of its own, recorded from the sink's monitor with parec.
#   bench/sound_bench.sh <venmora> [source dir]
# - the time from a press on a hand button in the real window to the first
#   sample of "pon3.wav" at the server (target within 20 ms): with the audio
#   device closed after a pause, while "janken.wav" plays (it cuts it off), and
#   just after it has ended, with the device still open;
# - underruns of the game's stream while it plays (target none);
# - the largest step between two samples where "janken.wav" is cut off by
#   itself at 21 places, against the sound's own largest step;
# - peak memory at the title and after a played match, with the sound server
#   and with no audio device at all, against a bare SDL2 window.
# The helpers are looked for beside the game's build: bench/venmora_sound_probe,
# bench/bare_window and tests/tools/venmora_xsend (the bench build makes them).
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/../tests/scripts/lib/window.sh"
[ $# -ge 1 ] || { echo "usage: $0 <venmora> [source dir]" >&2; exit 2; }
win_setup "$1" "${2:-$(dirname "$0")/..}"
[ -n "${VENMORA_BENCH_VERBOSE:-}" ] || note() { :; }
PROBE="$BUILD/bench/venmora_sound_probe"
BARE="$BUILD/bench/bare_window"
for tool in "$PROBE" "$BARE"; do [ -x "$tool" ] || die "no $tool: build the bench preset"; done
need_tools pulseaudio parec

# ---------------------------------------------------------------- the sound server

PULSE_PID="" BARE_PID="" KEEP_PID=""
stop_extras() {
    local p
    for p in "$KEEP_PID" "$BARE_PID" "$PULSE_PID"; do
        if [ -n "$p" ]; then
            kill "$p" 2>/dev/null || true
            wait "$p" 2>/dev/null || true
        fi
    done
    return 0
}
trap 'rc=$?; stop_extras; (exit $rc); win_cleanup' EXIT

export XDG_RUNTIME_DIR="$WORK/pulse-run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
PULSE_LOG="$WORK/pulse.log"
HOME="$WORK" pulseaudio --daemonize=no --exit-idle-time=-1 -n --log-target="file:$PULSE_LOG" --log-level=debug \
    -L "module-null-sink sink_name=bench rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native" >/dev/null 2>&1 &
PULSE_PID=$!
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/native"
for _ in $(seq 1 50); do [ -S "$XDG_RUNTIME_DIR/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/native" ] || die "PulseAudio did not start: $(tail -5 "$PULSE_LOG")"
export SDL_AUDIODRIVER=pulseaudio
record() { parec -d bench.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=1 2>/dev/null; }

# Underruns of a stream while it is fed: a stream starts empty, and one closed
# runs dry as it goes; those two moments are not counted.
underruns() {
    awk '/Created input/ {live = 1; start = NR}
         /Implicit underrun|Underrun on/ && live && NR > start + 12 {pending[NR] = 1}
         /Freeing input|RUNNING -> IDLE/ {for (n in pending) if (NR - n > 8) bad++; delete pending; live = 0}
         END {for (n in pending) bad++; print bad + 0}' "$PULSE_LOG"
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]; else print "none"}'; }
worst() { sort -n | tail -n 1; }
ms() { awk -v u="$1" 'BEGIN {if (u == "none" || u == "") print "none"; else printf "%.1f", u / 1000}'; }
hwm_mb() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# ---------------------------------------------------------------- press to server

xvfb_start
# A listener that stays: with none, the null sink renders far ahead, and a
# recorder that has just connected is handed sound made a second before.
parec -d bench.monitor --raw --latency-msec=1 >/dev/null 2>&1 &
KEEP_PID=$!
play_dir_new
game_start
title_choose 1
wait_opening
: >"$WORK/closed.us"
: >"$WORK/playing.us"
: >"$WORK/ended.us"
# Round by round: the press after a pause in which the device has closed, then
# the press at once, mostly while "janken.wav" still plays. The probe says
# whether something played; that decides where a press is counted.
for round in $(seq 1 12); do
    if [ $((round % 2)) -eq 1 ]; then pause=1.0 file=closed; else pause=0 file=ended; fi
    sleep "$pause"
    read -r us state < <("$PROBE" onset 2000 "$ASSETS/pon3.wav" "$XSEND" click "$WIN" \
        "$(button_x $((round % 3 + 1)))" "$BUTTON_Y" < <(record))
    [ "$state" = playing ] && file=playing
    if [ "$us" != none ]; then echo "$us" >>"$WORK/$file.us"; fi
    note "press $round after $pause s: $us us, $state"
    # The next round's "じゃんけん", or the end of the match.
    next=0
    for _ in $(seq 1 80); do
        if shot && opening_done; then next=1; break; fi
        sleep 0.1
    done
    [ "$next" -eq 1 ] || break
done
game_alive || die "the game ended during the presses"
game_kill
kill "$KEEP_PID" 2>/dev/null || true
wait "$KEEP_PID" 2>/dev/null || true
KEEP_PID=""
for f in closed playing ended; do
    case $f in
        closed) what="device closed" ;;
        playing) what="cutting off janken.wav" ;;
        ended) what="at once, janken.wav over by then" ;;
    esac
    n=$(wc -l <"$WORK/$f.us")
    [ "$n" -gt 0 ] || continue
    echo "press to the first sample of pon3.wav at the server, $what ($n presses):" \
        "median $(ms "$(median <"$WORK/$f.us")") ms, worst $(ms "$(worst <"$WORK/$f.us")") ms (target within 20 ms)"
done

# ---------------------------------------------------------------- cut-offs

cut_dir="$WORK/cut"
mkdir -p "$cut_dir"
ln -s "$ASSETS/janken.wav" "$cut_dir/janken.wav"
record >"$WORK/cut.raw" &
rec_pid=$!
sleep 0.3
(cd "$cut_dir" && "$PROBE" cut janken.wav 21) || die "the cut-off player found no device"
sleep 0.3
kill "$rec_pid" 2>/dev/null || true
wait "$rec_pid" 2>/dev/null || true
mapfile -t steps < <("$PROBE" jumps "$WORK/cut.raw")
[ "${#steps[@]}" -eq 23 ] || die "expected janken.wav twice uncut and 21 cut-offs in the recording, found ${#steps[@]} sounds"
# The first sound opens the server's stream, where the server may rewind what
# it recorded; the second is the sound as it is.
own=${steps[1]}
largest=0 over=0
for s in "${steps[@]:2}"; do
    [ "$s" -gt "$largest" ] && largest=$s
    [ "$s" -gt "$own" ] && over=$((over + 1))
done
echo "janken.wav cut off by itself at 21 places: largest step $largest, $over places above the sound's own" \
    "largest step $own (target: none above)"
echo "underruns of the game's streams while they played: $(underruns) (target none)"

# ---------------------------------------------------------------- memory

"$BARE" --stay >/dev/null 2>&1 </dev/null &
BARE_PID=$!
sleep 2
bare=$(hwm_mb "$BARE_PID")
# Its window has the game's name: gone before the game's is looked for.
kill "$BARE_PID" 2>/dev/null || true
wait "$BARE_PID" 2>/dev/null || true
BARE_PID=""
memory() { # label
    play_dir_new
    game_start
    sleep 1
    local title after
    title=$(hwm_mb "$GAME_PID")
    onehand_match_from_title
    wait_for 6 "the end menu (its items in white)" endmenu_shown
    sleep 2
    after=$(hwm_mb "$GAME_PID")
    echo "peak memory (VmHWM), $1: title $title MB (+$(awk -v a="$title" -v b="$bare" 'BEGIN {printf "%.1f", a - b}') MB)," \
        "after a match $after MB (+$(awk -v a="$after" -v b="$bare" 'BEGIN {printf "%.1f", a - b}') MB)," \
        "bare SDL2 window $bare MB (target after a match within 10 MB)"
    game_kill
}
memory "with the sound server"
# No device at all: no server to reach, and no card for ALSA.
unset SDL_AUDIODRIVER
export PULSE_SERVER="unix:$WORK/no-server"
memory "with no audio device"
grep -q '^venmora: no sound:' "$GAME_LOG" || echo "(the game found an audio device even so)"
