#!/usr/bin/env bash
# One desktop end to end: the switcher driver (a real AutoSwitcher with a stand-in keyboard
# that prints each switch) follows focus between two applications and the configurator's
# own window, picks the source by itself, re-reads its rules when they change, lists the
# open windows, and ends cleanly on SIGTERM.
#
#   focus_desktop.sh x11|sway|kwin DRIVER
# Exit 77 (skipped) when the desktop is not installed.
set -euo pipefail
desktop=$1 driver=$2
here=$(dirname "$0")

if [[ $desktop == kwin && -z ${R5_FOCUS_OWN_BUS:-} ]]; then
  command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed"; exit 77; }
  R5_FOCUS_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
case $desktop in
  x11) for p in Xvfb openbox xterm xdotool xprop; do command -v $p >/dev/null || { echo "$p missing"; exit 77; }; done ;;
  sway) for p in sway swaymsg foot setpriv; do command -v $p >/dev/null || { echo "$p missing"; exit 77; }; done ;;
esac

# shellcheck source=compositors.sh
source "$here/compositors.sh"
focus_setup
"start_$desktop"

rules=$FOCUS_TMP/config/r5config/autoswitch.conf
mkdir -p "$(dirname "$rules")"
printf '# test rules\n%s = 4\ndefault = 2\n' "$FOCUS_NAME_ONE" >"$rules"
out=$FOCUS_TMP/driver.out
# The configurator's window in front at the start: reported, and switches nothing.
focus_window self
mkfifo "$FOCUS_TMP/driver.in"
exec 7<>"$FOCUS_TMP/driver.in" # the driver's input, open both ways so neither side waits
"$driver" --rules "$rules" --profile 1 <"$FOCUS_TMP/driver.in" >"$out" 2>&1 &
DRIVER_PID=$!
FOCUS_PIDS+=("$DRIVER_PID")
wait_line "$out" "^source $FOCUS_KIND: "
wait_line "$out" "^window .*$FOCUS_FIELD_SELF"

step=0
expect_switches() { # the switch lines so far, in order
  local got
  got=$(awk '$1 == "switch" { printf "%s ", $2 }' "$out")
  if [[ $got != "$1" ]]; then
    echo "switches: expected '$1', got '$got'" >&2; cat "$out" >&2; exit 1
  fi
}
activate() { # activate one|two|self EXPECTED_FIELD: focus and wait for the window line
  step=$((step + 1))
  local before
  before=$(grep -c '^window ' "$out" || true)
  focus_window "$1"
  for _ in $(seq 400); do
    [[ $(grep -c '^window ' "$out" || true) -gt $before ]] && grep '^window ' "$out" | tail -1 | grep -q -- "$2" && return 0
    sleep 0.05
  done
  echo "step $step: no window line with '$2' after focusing $1" >&2; cat "$out" >&2; exit 1
}

activate two "$FOCUS_FIELD_TWO"
wait_line "$out" "^switch 2 "
activate one "$FOCUS_FIELD_ONE"
wait_line "$out" "^switch 4 "
# Nor later: editing a game's profile must not flip the keyboard to the default.
activate self "$FOCUS_FIELD_SELF"
activate two "$FOCUS_FIELD_TWO"
wait_line "$out" "^switched to P02 .*default" # the log line of the switch
expect_switches "2 4 2 "
grep -q "^switched to P04 .*rule $FOCUS_NAME_ONE at line 2" "$out"
# The third switch is the second application's: the configurator's own window, in front
# before it, switched nothing (had it switched to the default, the third switch would be its).
wait_for 20 bash -c "(( \$(grep -c '^switched to ' '$out') >= 3 ))" || { cat "$out" >&2; exit 1; }
third=$(grep '^switched to ' "$out" | sed -n 3p)
[[ $third == *"$FOCUS_NAME_TWO"* ]] || { echo "the third switch is not for $FOCUS_NAME_TWO: $third" >&2; cat "$out" >&2; exit 1; }

# A rules change applies at once to the window in front.
printf '%s = 4\n%s = 7\n' "$FOCUS_NAME_ONE" "$FOCUS_NAME_TWO" >"$rules.new"
mv "$rules.new" "$rules"
wait_line "$out" "^switch 7 "
expect_switches "2 4 2 7 "

# The open windows, for choosing one to add a rule for.
echo list >&7
wait_line "$out" "^open end"
grep "^open " "$out" | grep -q -- "$FOCUS_FIELD_ONE" || { echo "no open window with $FOCUS_FIELD_ONE" >&2; cat "$out" >&2; exit 1; }
grep "^open " "$out" | grep -q -- "$FOCUS_FIELD_TWO" || { echo "no open window with $FOCUS_FIELD_TWO" >&2; cat "$out" >&2; exit 1; }

if [[ $desktop == kwin ]]; then
  kwin_unload_focus_script
  [[ $(kwin_script_objects) -eq 1 ]] || { echo "the switcher's KWin script is not loaded" >&2; exit 1; }
fi
kill -TERM "$DRIVER_PID"
rc=0
wait "$DRIVER_PID" || rc=$?
[[ $rc -eq 0 ]] || { echo "the driver ended with $rc on SIGTERM" >&2; cat "$out" >&2; exit 1; }
if [[ $desktop == kwin ]]; then
  # Its script is unloaded, and the copy it wrote for KWin is removed.
  [[ $(kwin_script_objects) -eq 0 ]] || { echo "the switcher's KWin script is still loaded" >&2; exit 1; }
  if ls "$XDG_RUNTIME_DIR"/r5config-focus-*.js 2>/dev/null; then echo "the KWin script copy was left behind" >&2; exit 1; fi
fi
cat "$out"
echo "focus on $desktop: switches followed focus"
