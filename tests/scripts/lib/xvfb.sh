# shellcheck shell=bash
# An X server of our own for a script: xvfb_own <work dir> starts Xvfb on a
# display it picks itself (-displayfd: free, and said only once the server takes
# clients, so two scripts never land on one), exports DISPLAY and sets
# XVFB_PID; it returns 1 when no server came up (its log is <work dir>/xvfb.log).
# -noreset: the server would otherwise reset when its last client leaves, and a
# game started at that moment would find no display.
xvfb_own() {
    local dir=$1 n=""
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local _
    for _ in $(seq 1 100); do
        n=$(tr -dc '0-9' <"$dir/display")
        [ -n "$n" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$n" ]; then
        kill "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
        return 1
    fi
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY XAUTHORITY || true
}
