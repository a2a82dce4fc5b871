#!/usr/bin/env bash
# Installing into a temporary prefix: the program, its pictures and sounds, the
# launcher, the desktop entry, the icons and the metadata land in their places;
# the launcher runs the game in a per-user directory of its own, where the
# sounds are linked and the records file appears.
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
game_wait_exit 10 "closing the installed game at the title"
[ "$GAME_RC" -eq 0 ] || die "the installed game exited with status $GAME_RC"
[ "$(records)" = 0,0,0,0,0,0,0,0,0,0 ] || die "expected a fresh records file in $PLAY, got $(records)"
note "ok"
