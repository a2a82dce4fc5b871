#!/usr/bin/env bash
# What the game cannot run without: a display, a Japanese font, its pictures.
# Each missing or unusable one gives one clear line on stderr and exit status
# 1, never a crash or a hang. Arguments: the venmora executable and the source directory.
set -uo pipefail
exe=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Pictures of the right sizes, made here: the test must not depend on the art.
make_pictures() {
  mkdir -p "$1"
  local sheet
  for sheet in "1 363 487" "2 456 324" "3 150 204" "4 150 204" "5 326 273" "6 22 11" \
              "7 678 297" "8 208 561" "9 363 84" "10 150 204" "11 150 204"; do
    set -- "$1" $sheet
    convert -size "${3}x${4}" xc:white "PNG24:$1/Picture$2.png" || return 1
  done
}

# A copy of the game with its own assets/ beside it.
install_copy() {
  mkdir -p "$1"
  cp "$exe" "$1/venmora"
}

# expect NAME WORD... -- COMMAND...: exit status 1, and exactly one line of the
# game's own on stderr, holding every WORD.
expect() {
  local name=$1
  shift
  local words=()
  while [ "$1" != "--" ]; do words+=("$1"); shift; done
  shift
  local err="$work/$name.err" status
  (cd "$work" && timeout 60 "$@" >/dev/null 2>"$err")
  status=$?
  local lines
  lines=$(grep -c '^venmora: ' "$err")
  local ok=1
  [ "$status" -eq 1 ] || { echo "FAIL $name: exit status $status, expected 1"; ok=0; }
  [ "$lines" -eq 1 ] || { echo "FAIL $name: $lines lines of the game's own on stderr, expected 1"; ok=0; }
  local w
  for w in "${words[@]}"; do
    grep '^venmora: ' "$err" | grep -qF -- "$w" || { echo "FAIL $name: the message does not name '$w'"; ok=0; }
  done
  if [ "$ok" -eq 1 ]; then
    echo "ok   $name: $(grep '^venmora: ' "$err")"
  else
    sed 's/^/     | /' "$err" | head -20
    failures=$((failures + 1))
  fi
}

good="$work/good"
install_copy "$good"
make_pictures "$good/assets" || { echo "cannot make the test pictures"; exit 1; }

# No display at all, and a display that names no running server: as a player
# starts it, with SDL left to choose its driver (it would fall back to ones
# that show nothing), and with X11 asked for by name.
expect no-display display -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$good/venmora"
expect dead-display display -- env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 "$good/venmora"
expect no-display-x11 display -- env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$good/venmora"
expect dead-display-x11 display -- env -u WAYLAND_DISPLAY DISPLAY=:987 SDL_VIDEODRIVER=x11 "$good/venmora"

# No Japanese face: fontconfig with a configuration that lists no fonts.
cat >"$work/empty-fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
EOF
expect no-font fonts-ipafont-gothic -- env FONTCONFIG_FILE="$work/empty-fonts.conf" "$good/venmora"

# No pictures beside the program.
bare="$work/bare"
install_copy "$bare"
expect no-pictures Picture1.png -- env -u DISPLAY "$bare/venmora"

# One picture missing, one of the wrong size: each named.
one="$work/one-missing"
install_copy "$one"
make_pictures "$one/assets"
rm "$one/assets/Picture7.png"
expect missing-picture Picture7.png -- env -u DISPLAY "$one/venmora"

odd="$work/wrong-size"
install_copy "$odd"
make_pictures "$odd/assets"
convert -size 22x12 xc:white "PNG24:$odd/assets/Picture6.png"
expect wrong-size-picture Picture6.png "22 x 12" -- env -u DISPLAY "$odd/venmora"

broken="$work/broken"
install_copy "$broken"
make_pictures "$broken/assets"
echo "not a picture" >"$broken/assets/Picture3.png"
expect broken-picture Picture3.png -- env -u DISPLAY "$broken/venmora"

# Files that are no pictures at all, each in the place of one: the game must
# neither block on a FIFO, read a device or a huge file without end, nor take
# the memory of a far too large picture before refusing it. Every one is named,
# with why; none may hang (expect gives each run 60 s).
odd_picture() { # name file reason make-command...
  local name=$1 file=$2 reason=$3
  shift 3
  local dir="$work/$name"
  install_copy "$dir"
  make_pictures "$dir/assets"
  rm -f "$dir/assets/$file"
  "$@" "$dir/assets/$file"
  expect "$name" "$file" "$reason" -- env -u DISPLAY "$dir/venmora"
}
sparse() { truncate -s 1G "$1"; }
huge_png() { convert -size 4096x4096 xc:white "PNG24:$1"; }
odd_picture fifo-picture Picture2.png FIFO mkfifo
odd_picture dev-zero-picture Picture5.png "character device" ln -s /dev/zero
odd_picture directory-picture Picture8.png directory mkdir
odd_picture sparse-picture Picture1.png PNG sparse
odd_picture far-too-large-picture Picture9.png "4096 x 4096" huge_png

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all bad inputs refused cleanly"
