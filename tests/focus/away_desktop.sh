#!/usr/bin/env bash
# The away profile on one desktop end to end: the switcher driver (a real AutoSwitcher and
# the session's real away sources, a stand-in keyboard that prints each switch) follows the
# display's screen saver and idle time: away profile on, back to the rule of the window in
# front (or the profile from before), nothing for focus changes meanwhile, and a driver
# ended while away starts on the right profile. On X11 the screen saver (xset) and the
# idle time; on sway (org_kde_kwin_idle) and KWin (ext-idle-notify-v1) the idle time.
#
#   away_desktop.sh x11|sway|kwin DRIVER IDLE_POKE
# IDLE_POKE counts as input where the compositor has no input devices (KWin's virtual one).
# Exit 77 (skipped) when the desktop is not installed.
set -euo pipefail
desktop=$1 driver=$2 poke=$3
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
  STARTS=$((${STARTS:-0} + 1))
  wait_for 20 bash -c "(( \$(grep -c '^away: follows the ' '$out') >= $STARTS ))" || { cat "$out" >&2; exit 1; }
}
stop_driver() {
  kill -TERM "$DRIVER_PID"
  local rc=0
  wait "$DRIVER_PID" || rc=$?
  [[ $rc -eq 0 ]] || { echo "the driver ended with $rc on SIGTERM" >&2; cat "$out" >&2; exit 1; }
}
# How each desktop counts input (and on X11 saves the screen and ends it).
case $desktop in
  x11)
    away_on() { xset s activate; }
    away_off() { xset s reset; }
    user_input() { xdotool mousemove_relative 1 1; } ;;
  sway) user_input() { swaymsg -q seat seat0 cursor move 1 1; } ;;
  kwin) user_input() { "$poke"; } ;;
esac
expected=""
expect() { expected+="$1 "; expect_switches "$expected"; }

focus_window two
if [[ $desktop == x11 ]]; then
  printf '# away test\n%s = 4\naway = 9\n' "$FOCUS_NAME_ONE" >"$rules"
  start_driver 1
  # The screen saver: away, and back to the profile from before (no rule for two).
  away_on
  expect 9
  wait_line "$out" "^switched to P09 \(away: the screen saver started\)"
  away_off
  expect 1
  wait_line "$out" "^switched to P01 \(back: the screen saver ended\)"
  # Focus moved while away switches nothing; on the way back the rule of the window in front.
  away_on
  expect 9
  focus_window one
  sleep 0.5
  expect_switches "$expected"
  away_off
  expect 4
  stop_driver
fi

# Idle time: 0.05 minutes, 3 s without input. Back to the profile from before, then to the
# rule of the window that came to the front meanwhile.
focus_window two
printf '%s = 4\naway = 9\naway-after = 0.05\n' "$FOCUS_NAME_ONE" >"$rules"
start_driver 1
user_input
expect 9
wait_line "$out" "^switched to P09 \(away: no input for a while\)"
user_input
expect 1
wait_line "$out" "^switched to P01 \(back: input again\)"
expect 9
focus_window one
sleep 0.5
expect_switches "$expected"
user_input
expect 4

# Ended while away: the next start is not stuck on the away profile.
expect 9
stop_driver
user_input
start_driver 9
expect 4
stop_driver
if [[ $desktop == x11 ]]; then
  # Started while away: the away profile at once.
  printf '%s = 4\naway = 9\n' "$FOCUS_NAME_ONE" >"$rules"
  away_on
  start_driver 4
  expect 9
  away_off
  expect 4
  stop_driver
fi
cat "$out"
echo "away on $desktop: the away profile followed the session"
