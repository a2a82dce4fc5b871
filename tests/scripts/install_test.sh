#!/usr/bin/env bash
# Installing into a temporary prefix: the program, its pictures and sounds, the
# launcher, the desktop entry, the icons and the metadata land in their places;
# the launcher runs the game in a per-user directory of its own, where the
# sounds are linked and the records file appears. That directory follows the
# XDG base directory rules, and sounds that cannot be linked leave the game
# silent, never unstarted.
#
#   bash install_test.sh <venmora exe> <source dir>
# shellcheck source=tests/scripts/lib/window.sh disable=SC2034  # the library reads what is set here
source "$(dirname "$0")/lib/window.sh"
win_setup "$@"

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || die "cmake --install failed: $(cat "$WORK/install.log")"

for f in bin/venmora libexec/venmora/venmora share/applications/io.venmora.Venmora.desktop \
    share/metainfo/io.venmora.Venmora.metainfo.xml share/icons/hicolor/32x32/apps/venmora.png \
    share/icons/hicolor/48x48/apps/venmora.png share/venmora/icon.png; do
    [ -e "$PREFIX/$f" ] || die "the install has no $f"
done
for n in $(seq 1 11); do [ -f "$PREFIX/share/venmora/Picture$n.png" ] || die "the install has no Picture$n.png"; done
for wav in kaisi janken pon3 kotti3 omigoto2 oyaoya2 hikiwake2; do
    [ -f "$PREFIX/share/venmora/$wav.wav" ] || die "the install has no $wav.wav"
done
[ "$(identify -format '%wx%h' "$PREFIX/share/icons/hicolor/48x48/apps/venmora.png")" = 48x48 ] || die "the 48x48 icon is not 48 x 48"
grep -q '^Categories=Game;' "$PREFIX/share/applications/io.venmora.Venmora.desktop" || die "the desktop entry is not in Game"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$PREFIX/share/applications/io.venmora.Venmora.desktop" || die "the desktop entry does not validate"
fi

note "the launcher starts the installed game in the player's own directory"
xvfb_start
export HOME="$WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
EXE="$PREFIX/bin/venmora"
PLAY="$WORK"  # started from anywhere: the launcher makes and enters the player's directory
game_start
PLAY="$XDG_DATA_HOME/venmora"
[ -d "$PLAY" ] || die "the launcher did not make $PLAY"
for wav in kaisi janken pon3 kotti3 omigoto2 oyaoya2 hikiwake2; do
    [ -L "$PLAY/$wav.wav" ] || die "the launcher did not link $wav.wav into $PLAY"
done
close_window
game_exits_cleanly 10 "closing the installed game at the title"
[ "$(records)" = 0,0,0,0,0,0,0,0,0,0 ] || die "expected a fresh records file in $PLAY, got $(records)"

# ---------------------------------------------------------------- where the launcher runs the game
# The installed launcher in front of a stand-in for the game that says where
# it was started, so that each case costs no window.
note "the launcher follows the XDG base directory rules"
STUB="$WORK/stub"
mkdir -p "$STUB/bin" "$STUB/libexec/venmora" "$WORK/fakebin" "$WORK/cwd"
cp "$PREFIX/bin/venmora" "$STUB/bin/venmora"
ln -s "$PREFIX/share" "$STUB/share"
cat >"$STUB/libexec/venmora/venmora" <<'STAND_IN'
#!/bin/sh
pwd -P >"$STUB_OUT"
STAND_IN
chmod +x "$STUB/libexec/venmora/venmora"
# The password database, as the launcher sees it: one line naming PWHOME.
cat >"$WORK/fakebin/getent" <<'GETENT'
#!/bin/sh
[ "$1" = passwd ] && [ "$2" = "$(id -u)" ] && [ -n "${PWHOME:-}" ] && echo "player:x:$2:$2:Player:$PWHOME:/bin/sh"
GETENT
chmod +x "$WORK/fakebin/getent"

# launch <env assignment>...: runs the launcher from $WORK/cwd with only the
# variables given (HOME and XDG_DATA_HOME unset unless given); sets LAUNCH_RC,
# LAUNCH_DIR (where the game was started, or none) and LAUNCH_ERR.
launch() {
    rm -f "$WORK/stub.out"
    LAUNCH_RC=0
    (cd "$WORK/cwd" && env -u HOME -u XDG_DATA_HOME PATH="$WORK/fakebin:$PATH" STUB_OUT="$WORK/stub.out" "$@" \
        "$STUB/bin/venmora") 2>"$WORK/stub.err" || LAUNCH_RC=$?
    LAUNCH_DIR=$(cat "$WORK/stub.out" 2>/dev/null || echo none)
    LAUNCH_ERR=$(cat "$WORK/stub.err")
}
sounds_linked_in() {
    local wav
    for wav in kaisi janken pon3 kotti3 omigoto2 oyaoya2 hikiwake2; do
        [ "$(readlink -f "$1/$wav.wav")" = "$(readlink -f "$PREFIX/share/venmora/$wav.wav")" ] || return 1
    done
}

W=$WORK
# case | environment | where the game must run
while IFS='|' read -r what env want; do
    # shellcheck disable=SC2086  # the environment is words
    launch $env
    want=$(eval echo "$want")
    [ "$LAUNCH_RC" -eq 0 ] || die "$what: the launcher ended with status $LAUNCH_RC: $LAUNCH_ERR"
    [ "$LAUNCH_DIR" = "$want" ] || die "$what: the game ran in $LAUNCH_DIR, not $want"
    [ -z "$LAUNCH_ERR" ] || die "$what: the launcher said: $LAUNCH_ERR"
    sounds_linked_in "$want" || die "$what: the sounds are not linked into $want"
    note "$what: $want"
done <<CASES
HOME only|HOME=$W/h1|\$W/h1/.local/share/venmora
an absolute XDG_DATA_HOME|HOME=$W/h1 XDG_DATA_HOME=$W/xdg|\$W/xdg/venmora
a relative XDG_DATA_HOME is ignored|HOME=$W/h2 XDG_DATA_HOME=rel/data|\$W/h2/.local/share/venmora
an empty XDG_DATA_HOME is ignored|HOME=$W/h3 XDG_DATA_HOME=|\$W/h3/.local/share/venmora
no HOME: the password database's|PWHOME=$W/pw|\$W/pw/.local/share/venmora
no HOME, a relative XDG_DATA_HOME|PWHOME=$W/pw2 XDG_DATA_HOME=rel|\$W/pw2/.local/share/venmora
CASES
[ ! -e "$WORK/cwd/rel" ] || die "a relative XDG_DATA_HOME was used relative to the current directory"
[ ! -e /.local/share/venmora ] || die "the launcher made /.local/share/venmora at the root"

launch
[ "$LAUNCH_RC" -eq 1 ] || die "with no HOME anywhere the launcher ended with status $LAUNCH_RC, not 1"
[ "$LAUNCH_DIR" = none ] || die "with no HOME anywhere the game still ran, in $LAUNCH_DIR"
{ [ "$(printf '%s\n' "$LAUNCH_ERR" | wc -l)" -eq 1 ] && [[ "$LAUNCH_ERR" == "venmora: "* ]]; } ||
    die "with no HOME anywhere the launcher should say so in one line, it said: $LAUNCH_ERR"
[ ! -e /.local/share/venmora ] || die "the launcher made /.local/share/venmora at the root"

note "links in place are left as they are; a sound that cannot be linked is one line"
stamp=$(stat -c %i "$WORK/h1/.local/share/venmora/kaisi.wav")
launch HOME="$WORK/h1"
{ [ -z "$LAUNCH_ERR" ] && [ "$(stat -c %i "$WORK/h1/.local/share/venmora/kaisi.wav")" = "$stamp" ]; } ||
    die "a second start did not leave the links as they were (it said: $LAUNCH_ERR)"
rm "$WORK/h1/.local/share/venmora/pon3.wav" "$WORK/h1/.local/share/venmora/janken.wav"
mkdir "$WORK/h1/.local/share/venmora/pon3.wav" "$WORK/h1/.local/share/venmora/janken.wav"
launch HOME="$WORK/h1"
{ [ "$LAUNCH_RC" -eq 0 ] && [ "$LAUNCH_DIR" = "$WORK/h1/.local/share/venmora" ]; } ||
    die "the game did not start when two sounds could not be linked (status $LAUNCH_RC): $LAUNCH_ERR"
{ [ "$(printf '%s\n' "$LAUNCH_ERR" | wc -l)" -eq 1 ] && [[ "$LAUNCH_ERR" == "venmora: "*sound* ]]; } ||
    die "two sounds that cannot be linked should be one line, the launcher said: $LAUNCH_ERR"

# A directory the player cannot write, with no links in it yet: the real game
# starts, silent. Root may write anywhere, so the game runs as nobody.
note "a read-only directory: the installed game starts without its sounds"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$WORK"
    RO_HOME="$WORK/ro-home"
    mkdir -p "$RO_HOME/.local/share/venmora"
    chmod 555 "$RO_HOME/.local/share/venmora"
    cat >"$WORK/as_nobody" <<NOBODY
#!/bin/sh
exec setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_DATA_HOME HOME="$RO_HOME" "$PREFIX/bin/venmora"
NOBODY
    chmod +x "$WORK/as_nobody"
    EXE="$WORK/as_nobody"
    PLAY="$WORK"
    game_start
    PLAY="$RO_HOME/.local/share/venmora"
    [ -z "$(ls -A "$PLAY")" ] || die "something was made in the read-only $PLAY: $(ls -A "$PLAY")"
    sleep 0.2
    { [ "$(grep -c . "$GAME_LOG")" -eq 1 ] && grep -q '^venmora: could not link 7 of the sounds' "$GAME_LOG"; } ||
        die "a read-only directory should cost one line about the sounds, the launcher and game said: $(cat "$GAME_LOG")"
    close_window
    game_exits_cleanly 10 "closing the game started in a read-only directory"
else
    note "skipped: needs root and setpriv"
fi
note "ok"
