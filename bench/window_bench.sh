#!/usr/bin/env bash
# The game's window against a bare SDL2 window under Xvfb: time to the first
# presented frame in each locale, CPU while idle at the title screen, peak memory.
#   bench/window_bench.sh <venmora> <bare_window> [runs]
set -uo pipefail
game=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-20}

work=$(mktemp -d)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../tests/scripts/lib/xvfb.sh"
xvfb_own "$work" || { echo "cannot start Xvfb"; exit 1; }
xvfb_pid=$XVFB_PID
cd "$work"

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# --- Start-up: launch to the first present, the program ending right after it --------
# Interleaved, so that a busy moment of the machine falls on both alike; once
# per locale, as what libX11 reads at start-up depends on it.
time_once() { # command...
  local t0 t1
  t0=$(now_ns)
  VENMORA_BENCH_EXIT_AFTER_FIRST_PRESENT=1 "$@" >/dev/null 2>&1
  t1=$(now_ns)
  echo $(((t1 - t0) / 1000))
}
"$game" >/dev/null 2>&1 </dev/null & # warm the caches once
sleep 1; kill -9 $! 2>/dev/null; wait $! 2>/dev/null
time_once "$bare" >/dev/null
locales=(C.UTF-8)
locale -a 2>/dev/null | grep -qix 'en_US.utf8' && locales+=(en_US.UTF-8)
locales+=(C)
for loc in "${locales[@]}"; do
  case $loc in C) target=1.2 ;; *) target=1.0 ;; esac
  in_locale=(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES "LANG=$loc")
  : >"$work/game.us"
  : >"$work/bare.us"
  for _ in $(seq "$runs"); do
    time_once "${in_locale[@]}" "$game" >>"$work/game.us"
    time_once "${in_locale[@]}" "$bare" >>"$work/bare.us"
  done
  game_us=$(median <"$work/game.us")
  bare_us=$(median <"$work/bare.us")
  ratio=$(awk -v g="$game_us" -v b="$bare_us" 'BEGIN {printf "%.2f", g / b}')
  echo "start-up to the first present under LANG=$loc (median of $runs): game $((game_us / 1000)).$(((game_us % 1000) / 100)) ms," \
    "bare SDL2 window $((bare_us / 1000)).$(((bare_us % 1000) / 100)) ms," \
    "ratio $ratio (target <= $target: $(awk -v r="$ratio" -v t="$target" 'BEGIN {print (r <= t) ? "ok" : "OVER"}'))"
done

# --- Idle at the title screen and peak memory -----------------------------------------------
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_ns() { # all threads, from the scheduler's own account
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'
}
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

"$game" >"$work/game.err" 2>&1 </dev/null &
game_pid=$!
pids+=("$game_pid")
"$bare" --stay >/dev/null 2>&1 </dev/null &
bare_pid=$!
pids+=("$bare_pid")
sleep 2
t0=$(cpu_ticks "$game_pid")
n0=$(cpu_ns "$game_pid")
sleep 10
t1=$(cpu_ticks "$game_pid")
n1=$(cpu_ns "$game_pid")
hz=$(getconf CLK_TCK)
echo "idle at the title for 10 s: $(((t1 - t0) * 1000 / hz)) ms by utime+stime," \
  "$(((n1 - n0) / 1000)) us by schedstat (target under 10 ms)"
game_hwm=$(hwm_kb "$game_pid")
bare_hwm=$(hwm_kb "$bare_pid")
echo "peak memory (VmHWM): game $((game_hwm / 1024)).$(((game_hwm % 1024) * 10 / 1024)) MB," \
  "bare SDL2 window $((bare_hwm / 1024)).$(((bare_hwm % 1024) * 10 / 1024)) MB," \
  "difference $(((game_hwm - bare_hwm) / 1024)) MB (target within 16 MB)"
