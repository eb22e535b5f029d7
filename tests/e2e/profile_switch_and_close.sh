#!/usr/bin/env bash
# A user starts the program on the simulated keyboard, opens the key page, clicks profile
# P04 in the profile bar, drags the window and closes it with the close button. Checks: the
# keyboard was switched to profile 4 (position 3); the lighting of the new profile was read
# from the keyboard into its profile file; the pages read the keyboard again after the
# switch (key page: keyboard mode; lighting: lighting record and palette); the window
# followed the drag; the window closed and the process ended with status 0; no QML warning
# appeared on the debug output.
#
#   profile_switch_and_close.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
PROFILE=3 # position of P04
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# Profile 4 starts without a lighting record.
e2e_init "$BIN"
PROFILE_FILE="$WORK/modules/setting/p$((PROFILE + 1)).bin"
rm -f "$PROFILE_FILE"
e2e_start


e2e_window
[[ $WIDTH == 1000 && $HEIGHT == 600 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 1000x600"
[[ $(keyboard currentProfile) == 0 ]] || fail "the simulated keyboard did not start on profile 1"

# The key page is made when it is first opened: the user opens it, so that it re-reads
# the keyboard after the switch (function button KEY at (8, 180), 150 x 37).
KEY_X=$(( X + 8 + 75 )) KEY_Y=$(( Y + 180 + 18 ))
xdotool mousemove "$KEY_X" "$KEY_Y" click 1
sleep 0.5

# The profile bar slides in at the end of the start-up animation; its buttons sit in a
# column, so a click at the button's height lands on it once the bar is in place.
# Button i: bar at (1000 - 73 - 8, 95), buttons from (12, 97), 26 px high, 33 px apart.
BX=$(( X + 1000 - 73 - 8 + 12 + 24 ))
BY=$(( Y + 95 + 97 + 33 * PROFILE + 13 ))
switched=no
for _ in $(seq 60); do
  xdotool mousemove "$BX" "$BY" click 1
  if [[ $(keyboard currentProfile) == "$PROFILE" ]]; then
    switched=yes
    break
  fi
  sleep 0.25
done
[[ $switched == yes ]] || fail "clicking P04 did not switch the keyboard to profile position $PROFILE"

# The lighting of the new profile was read from the keyboard into its profile file.
for _ in $(seq 100); do
  grep -q '^ledType=' "$PROFILE_FILE" 2>/dev/null && break
  sleep 0.05
done
grep -q '^ledType=' "$PROFILE_FILE" 2>/dev/null \
  || fail "the lighting of profile 4 was not re-read into $(basename "$PROFILE_FILE")"
want_led=$(keyboard ledType | tr -d ' ')
got_led=$(sed -n 's/^ledType=//p' "$PROFILE_FILE" | tr -d ' "')
[[ $got_led == "$want_led" ]] || fail "profile 4 holds lighting [$got_led], the keyboard [$want_led]"

# What the keyboard received from the switch on: 21H with the profile, then the key page's
# keyboard-mode read (82H) and the lighting reads (88H, B0H) of the pages re-reading it.
IFS=, read -r -a codes <<<"$(keyboard commands)"
IFS=, read -r -a params <<<"$(keyboard commandParams)"
switch_at=-1
for i in "${!codes[@]}"; do
  [[ ${codes[$i]} == 33 && ${params[$i]} == "$PROFILE" ]] && switch_at=$i
done
(( switch_at >= 0 )) || fail "the keyboard never received 21H with profile position $PROFILE"
for want in 130 136 176; do
  seen=no
  for (( i = switch_at + 1; i < ${#codes[@]}; ++i )); do
    [[ ${codes[$i]} == "$want" ]] && { seen=yes; break; }
  done
  [[ $seen == yes ]] || fail "after 21H the keyboard received no command $(printf '%02XH' "$want") (pages did not re-read)"
done

# The key page closed again (its button once more), so the spot dragged below is empty.
xdotool mousemove "$KEY_X" "$KEY_Y" click 1
sleep 0.5

# Dragging the window by an empty spot moves it with the pointer (X11: the window follows
# the pointer's offsets).
xdotool mousemove $(( X + 500 )) $(( Y + 470 )) mousedown 1
sleep 0.2
xdotool mousemove $(( X + 520 )) $(( Y + 480 ))
sleep 0.2
xdotool mousemove $(( X + 540 )) $(( Y + 495 ))
sleep 0.2
xdotool mouseup 1
OLD_X=$X OLD_Y=$Y
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  [[ $X == $(( OLD_X + 40 )) && $Y == $(( OLD_Y + 25 )) ]] && break
  sleep 0.1
done
[[ $X == $(( OLD_X + 40 )) && $Y == $(( OLD_Y + 25 )) ]] \
  || fail "dragging by (40, 25) moved the window from ($OLD_X, $OLD_Y) to ($X, $Y)"

# Close with the close button (top right, 30 x 26 at 8 px from the edge) and wait.
xdotool mousemove $(( X + 1000 - 8 - 15 )) $(( Y + 2 + 13 )) click 1
status=""
for _ in $(seq 200); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID"
    status=$?
    break
  fi
  sleep 0.05
done
[[ -n $status ]] || fail "the program was still running 10 s after the close button"
APP_PID=""
[[ $status == 0 ]] || fail "the program ended with status $status"

# No QML warning or error, no missing picture.
if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: profile switched by click, pages re-read, window dragged, clean exit"
