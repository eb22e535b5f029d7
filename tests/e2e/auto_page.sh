#!/usr/bin/env bash
# Automatic switching from the AUTO page, on X11 (Xvfb and openbox) with the shared
# simulated keyboard. A user opens AUTO, picks AppOne from the open windows, gives it P04,
# adds it, sets other applications to P02 and turns switching on. Checks: the rules file
# holds the rules; the switcher runs; focusing AppOne makes the keyboard's profile 4 (and
# the window's profile bar follows), focusing AppTwo profile 2, focusing the configurator
# itself changes nothing; turning switching off ends the switcher; no QML warning. The
# switcher is the session's own, on the window's simulated keyboard: the autostart entry
# left for the next login names no simulator. MODE: shared (the window on r5sim's keyboard,
# --simulate-shared) or own (the window's own keyboard, --simulate, which it serves).
#
#   auto_page.sh path/to/r5config [shared|own]
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config [shared|own]}
MODE=${2:-shared}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
for tool in openbox xterm; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
export XDG_CONFIG_HOME=$WORK/config HOME=$WORK/home
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
RULES=$XDG_CONFIG_HOME/r5config/autoswitch.conf
# The desktop and two applications first, so the window is placed and focused last.
start_xvfb
e2e_start_wm openbox
xterm -class AppOne -T one -e sleep 600 >/dev/null 2>&1 &
T1=$!
xterm -class AppTwo -T two -e sleep 600 >/dev/null 2>&1 &
T2=$!
trap 'kill $T1 $T2 2>/dev/null; pkill -f "$WORK/r5ctl" 2>/dev/null; e2e_cleanup' EXIT
for _ in $(seq 100); do
  [[ -n $(xdotool search --onlyvisible --class AppOne) && -n $(xdotool search --onlyvisible --class AppTwo) ]] && break
  sleep 0.1
done
if [[ $MODE == own ]]; then
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  QT_QUICK_BACKEND=software R5_SIM_DUMP="$DUMP" "$WORK/r5config" --simulate >"$LOG" 2>&1 &
  APP_PID=$!
  profile_position() { keyboard currentProfile; }
else
  e2e_launch_shared
  profile_position() { shared_keyboard currentProfile; }
fi
e2e_window
sleep "${SETTLE:-4}"                        # the scene prepares its pages in the background
xdotool windowactivate --sync "$WIN"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WIN")"

click() {
  xdotool mousemove $(( X + $1 )) $(( Y + $2 ))
  sleep 0.2
  xdotool click 1
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
  sleep "${3:-0.6}"
}
# The AUTO page's items, in page coordinates (the page lies at (171, 142) in the window).
page() { click $(( 171 + $1 )) $(( 142 + $2 )) "${3:-0.6}"; }

click 83 $(( 180 + 18 + 47 * 4 )) 1.5     # function menu: AUTO

# The profile for the new rule: P01 -> P04.
for _ in 1 2 3; do page $(( 470 + 75 )) $(( 270 + 11 )) 0.2; done
# Pick AppOne in the open-windows list (rows of 20 px from (470, 76)); the list's order is
# the window system's, so each row is tried: a wrong pick is taken out again.
added=no
for i in 0 1 2 3; do
  page $(( 470 + 60 )) $(( 76 + 10 + 20 * i ))
  page $(( 580 + 14 )) $(( 267 + 14 )) 1    # add
  if grep -qi '^AppOne = 4' "$RULES" 2>/dev/null; then
    added=yes
    break
  fi
  n=$(grep -c '^[^#].* = ' "$RULES" 2>/dev/null)
  (( n > 0 )) && page $(( 40 + 352 + 14 )) $(( 76 + 30 * (n - 1) + 15 )) 1   # remove it
done
[[ $added == yes ]] || fail "AppOne = 4 is not in the rules: $(cat "$RULES" 2>/dev/null)"
grep -c '^[^#].* = ' "$RULES" | grep -qx 1 || fail "the rules file holds more than the one rule: $(cat "$RULES")"

page $(( 280 + 125 )) $(( 297 + 11 ))       # other applications: KEEP CURRENT -> P01
page $(( 280 + 125 )) $(( 297 + 11 ))       #                     P01 -> P02
grep -qi '^default = 2' "$RULES" || fail "the default is not profile 2: $(cat "$RULES")"

page 48 26 2                                # the switch: on
pgrep -f "$WORK/r5ctl --simulate-shared autoswitch" >/dev/null || fail "turning switching on started no switcher"
ENTRY=$XDG_CONFIG_HOME/autostart/r5config-autoswitch.desktop
[[ -f $ENTRY ]] || fail "no autostart entry for the next login"
grep -qx "Exec=$WORK/r5ctl autoswitch" "$ENTRY" || fail "the autostart entry does not start the plain switcher: $(grep Exec "$ENTRY")"
sleep 1

focus() {
  xdotool windowactivate "$(xdotool search --class "$1" | head -n1)"
  for _ in $(seq 40); do
    [[ $(profile_position) == "$2" ]] && return 0
    sleep 0.05
  done
  fail "focusing $1 left the keyboard on profile position $(profile_position), not $2"
}
before=$(grep -c 'profile bar: P04' "$LOG")
focus AppOne 3
for _ in $(seq 40); do
  (( $(grep -c 'profile bar: P04' "$LOG") > before )) && break
  sleep 0.05
done
(( $(grep -c 'profile bar: P04' "$LOG") > before )) || fail "the window's profile bar did not follow the switch to P04"
focus AppTwo 1
# The configurator's own window changes nothing.
xdotool windowactivate "$WIN"
sleep 1
[[ $(profile_position) == 1 ]] || fail "focusing the configurator switched the keyboard"

eval "$(xdotool getwindowgeometry --shell "$WIN")"
page 48 26 2                                # the switch: off
for _ in $(seq 40); do
  pgrep -f "$WORK/r5ctl --simulate-shared autoswitch" >/dev/null || break
  sleep 0.1
done
pgrep -f "$WORK/r5ctl --simulate-shared autoswitch" >/dev/null && fail "turning switching off left the switcher running"
[[ -f $XDG_CONFIG_HOME/autostart/r5config-autoswitch.desktop ]] && fail "the autostart entry stayed"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: rule added from the open windows, default set, switching on: AppOne -> P04, AppTwo -> P02, own window kept; off again"
