#!/usr/bin/env bash
# A new user starts the program with the settings the installation ships (the source
# tree's apConfig.bin, and its default copy apConfigD.bin, which a reset restores). Checks:
# both start with animations off; the first frame that shows anything of the scene already
# is the settled scene (bars, menus, profile bar and backgrounds in place), so a capture of
# the window two seconds later is the same picture; no QML warning appeared on the debug
# output.
#
#   fresh_user_settled_at_once.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "import (ImageMagick) is missing"
command -v compare >/dev/null || fail "compare (ImageMagick) is missing"

e2e_init "$BIN"
# The files a fresh installation ships, not the build folder's copy (which the build keeps
# once a run has changed it).
cp "$SRC/modules/setting/apConfig.bin" "$SRC/modules/setting/apConfigD.bin" "$WORK/modules/setting/"
for file in apConfig.bin apConfigD.bin; do
  [[ $(sed -n 's/^3=//p' "$WORK/modules/setting/$file") == 1 ]] \
    || fail "$file does not start with animations off (element 3 is not 1)"
done

e2e_start
e2e_window

# Captures from the moment the window is mapped: the first one that shows more than a
# plain ground is the first frame of the scene.
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
first=""
for i in $(seq 100); do
  shot="$SHOTS/$i.png"
  import -window "$WIN" "$shot" 2>/dev/null || continue
  colours=$(convert "$shot" -format '%k' info: 2>/dev/null || echo 0)
  if (( colours > 16 )); then
    first=$shot
    break
  fi
  sleep 0.02
done
[[ -n $first ]] || fail "the window never showed the scene"
sleep 2
import -window "$WIN" "$SHOTS/settled.png" || fail "no capture of the settled window"
differing=$(compare -metric AE "$first" "$SHOTS/settled.png" null: 2>&1 | sed 's/ .*//')
total=$(( WIDTH * HEIGHT ))
# The pointer never moves, so nothing changes but what an animation would change.
(( ${differing%.*} * 1000 <= total )) \
  || fail "the first frame of the scene was not the settled scene: $differing of $total pixels changed afterwards"

# The whole scene is there: the function menu's buttons and the profile bar differ from
# the bare background the first frame would show while they still slid in.
crop() { convert "$1" -crop "$2" +repage -format '%k' info:; }
(( $(crop "$first" 150x37+8+180) > 8 )) || fail "the function menu was not in the first frame"
(( $(crop "$first" 73x60+919+95) > 8 )) || fail "the profile bar was not in the first frame"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
kill "$APP_PID" 2>/dev/null
wait "$APP_PID" 2>/dev/null
APP_PID=""
echo "PASS: first frame is the settled scene ($differing of $total pixels differ later)"
