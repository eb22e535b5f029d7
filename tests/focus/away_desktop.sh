#!/usr/bin/env bash
# The away profile on one desktop end to end: the switcher driver (a real AutoSwitcher and
# the session's real away sources, a stand-in keyboard that prints each switch) follows the
# display's screen saver and idle time: away profile on, back to the rule of the window in
# front (or the profile from before), nothing for focus changes meanwhile, and a driver
# ended while away starts on the right profile.
#
#   away_desktop.sh x11|sway|kwin DRIVER
# Exit 77 (skipped) when the desktop is not installed.
set -euo pipefail
desktop=$1 driver=$2
here=$(dirname "$0")

if [[ $desktop == kwin && -z ${R5_FOCUS_OWN_BUS:-} ]]; then
  command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed"; exit 77; }
  R5_FOCUS_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
case $desktop in
  x11) for p in Xvfb openbox xterm xdotool xprop xset; do command -v $p >/dev/null || { echo "$p missing"; exit 77; }; done ;;
  sway) for p in sway swaymsg foot setpriv; do command -v $p >/dev/null || { echo "$p missing"; exit 77; }; done ;;
esac

# shellcheck source=compositors.sh
source "$here/compositors.sh"
focus_setup
"start_$desktop"

rules=$FOCUS_TMP/autoswitch.conf
out=$FOCUS_TMP/driver.out
switches() { awk '$1 == "switch" { printf "%s ", $2 }' "$out"; }
expect_switches() { # until the switch lines so far are these, in order (10 s at most)
  for _ in $(seq 200); do [[ $(switches) == "$1" ]] && return 0; sleep 0.05; done
  echo "switches: expected '$1', got '$(switches)'" >&2; cat "$out" >&2; exit 1
}
start_driver() { # start_driver PROFILE: the keyboard's profile at its start
  "$driver" --rules "$rules" --profile "$1" </dev/null >>"$out" 2>&1 &
  DRIVER_PID=$!
  FOCUS_PIDS+=("$DRIVER_PID")
  wait_line "$out" "^away: follows "
}
stop_driver() {
  kill -TERM "$DRIVER_PID"
  local rc=0
  wait "$DRIVER_PID" || rc=$?
  [[ $rc -eq 0 ]] || { echo "the driver ended with $rc on SIGTERM" >&2; cat "$out" >&2; exit 1; }
}
# How each desktop saves the screen, ends it, and counts input.
case $desktop in
  x11)
    away_on() { xset s activate; }
    away_off() { xset s reset; }
    user_input() { xdotool mousemove_relative 1 1; }
    ;;
esac

printf '# away test\n%s = 4\naway = 9\n' "$FOCUS_NAME_ONE" >"$rules"
focus_window two
start_driver 1
# The screen saver: away, and back to the profile from before (no rule for two).
away_on
expect_switches "9 "
wait_line "$out" "^switched to P09 \(away: the screen saver started\)"
away_off
expect_switches "9 1 "
wait_line "$out" "^switched to P01 \(back: the screen saver ended\)"
# Focus moved while away switches nothing; on the way back the rule of the window in front.
away_on
expect_switches "9 1 9 "
focus_window one
sleep 0.5
expect_switches "9 1 9 "
away_off
expect_switches "9 1 9 4 "

# Idle time: 0.05 minutes, 3 s without input.
printf '%s = 4\naway = 9\naway-after = 0.05\n' "$FOCUS_NAME_ONE" >"$rules.new"
mv "$rules.new" "$rules"
user_input
expect_switches "9 1 9 4 9 "
wait_line "$out" "^switched to P09 \(away: no input for a while\)"
user_input
expect_switches "9 1 9 4 9 4 "
wait_line "$out" "^switched to P04 \(back: input again\)"

# Ended while away: the next start is not stuck on the away profile.
printf '%s = 4\naway = 9\n' "$FOCUS_NAME_ONE" >"$rules.new"
mv "$rules.new" "$rules"
away_on
expect_switches "9 1 9 4 9 4 9 "
stop_driver
away_off
start_driver 9
expect_switches "9 1 9 4 9 4 9 4 "
# Started while away: the away profile at once.
stop_driver
away_on
start_driver 4
expect_switches "9 1 9 4 9 4 9 4 9 "
away_off
expect_switches "9 1 9 4 9 4 9 4 9 4 "
stop_driver
cat "$out"
echo "away on $desktop: the away profile followed the session"
