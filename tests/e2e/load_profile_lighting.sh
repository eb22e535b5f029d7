#!/usr/bin/env bash
# LOAD of a profile file that holds lighting, on the shared simulated keyboard: the user
# right-clicks P01 (the current profile), chooses LOAD, confirms and opens a .pf file that
# holds a lighting record, a palette and Z as MUTE. The keyboard and p1.bin then hold the
# file's lighting, palette and key, not the keyboard's earlier lighting read back over
# them; the window says what it loaded. Then SAVE of P01 offers P01.pf in the desktop
# folder and writes it there.
#
#   load_profile_lighting.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5sim ]] || fail "r5sim must lie beside $BIN"
# The file dialogs start in the desktop folder of a home of the run's own.
export HOME=$WORK/home
mkdir -p "$HOME/Desktop"
FILE=$HOME/Desktop/mine.pf
PALETTE=$(printf '200, %.0s' $(seq 20))200
printf '[color]\nledType=7, 50, 3, 1, 2, 0, 0\ncolor=%s\n[keydefine0]\n64=226, 48\n' "$PALETTE" >"$FILE"
e2e_start_shared
e2e_window
sleep "${SETTLE:-6}"                        # start-up animation

expect_file() {
  for _ in $(seq 50); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "$3"
}
# focus_dialog TITLE: the file dialog of that title takes the keys.
focus_dialog() {
  local dialog
  dialog=$(wait_window "$1") || fail "no \"$1\" dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  sleep 0.5
}
P1="$WORK/modules/setting/p1.bin"
P01=(955 204)

before=$(shared_keyboard ledType)
[[ $(slice "$before" 0 6) != "7,50,3,1,2,0,0" ]] || fail "the keyboard holds the file's lighting already"

# LOAD over P01: asked first (Enter confirms), then the file is opened.
xdotool mousemove $(( X + P01[0] )) $(( Y + P01[1] )) click 3; sleep 1.5
click 885 $(( P01[1] - 2 ))  # LOAD: the menu opens left of the bar
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key Return
focus_dialog "Open File"
xdotool type --delay 20 "$FILE"
xdotool key Return
sleep 2

expect_shared ledType 0 6 "7,50,3,1,2,0,0" "the keyboard did not get the file's lighting"
expect_shared palette 0 20 "$(printf '50,%.0s' $(seq 20))50" "the keyboard did not get the file's palette"
expect_shared keyMatrix 128 129 "226,48" "the keyboard did not get the file's Z (MUTE)"
expect_file '^ledType=7, 50, 3, 1, 2, 0, 0' "$P1" "p1.bin does not hold the file's lighting"
sleep 2                                     # a read-back of the keyboard would land by now
grep -q '^ledType=7, 50, 3, 1, 2, 0, 0' "$P1" || fail "p1.bin lost the file's lighting: $(grep '^ledType=' "$P1")"
grep -q '^color=200, 200' "$P1" || fail "p1.bin lost the file's palette: $(grep '^color=' "$P1")"
grep -q 'profile file: mine.pf is loaded into P01. It holds key assignments, lighting, palette.' "$LOG" \
  || fail "the window did not say what it loaded"
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key Return                          # OK
sleep 1

# SAVE of P01: the dialog offers P01.pf on the desktop; Enter takes it.
xdotool mousemove $(( X + P01[0] )) $(( Y + P01[1] )) click 3; sleep 1.5
click 885 $(( P01[1] + 18 ))  # SAVE
focus_dialog "Save File"
xdotool key Return
sleep 2
[[ -f $HOME/Desktop/P01.pf ]] || fail "SAVE did not write P01.pf on the desktop: $(ls "$HOME/Desktop")"
grep -q '^ledType=7, 50, 3, 1, 2, 0, 0' "$HOME/Desktop/P01.pf" || fail "P01.pf does not hold P01's lighting"
grep -q "profile file: P01 is saved as $HOME/Desktop/P01.pf." "$LOG" || fail "the window did not say where it saved"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: LOAD put the file's lighting, palette and key on the keyboard and kept them in p1.bin; SAVE wrote P01.pf"
