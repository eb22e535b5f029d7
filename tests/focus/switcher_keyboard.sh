#!/usr/bin/env bash
# r5ctl autoswitch itself, on X11 (Xvfb and openbox) with the shared simulated keyboard:
#  - started while the keyboard is unplugged, it applies the rule of the window in front
#    when the keyboard arrives, and again after every plug-in;
#  - a switch the keyboard could not take (no access for a moment, a transfer that hangs)
#    is tried again until it works;
#  - a second switcher of the same user says so and ends with 0;
#  - ended while away, it leaves the keyboard on the rules' profile, not the away one;
#  - killed while away, its next start puts back the profile from before (or keeps the away
#    profile while the session is away again, and puts back that one later);
#  - without a display to ask (none set, or one that is not there) it ends with 1, for a
#    service manager to start it again, instead of idling for the whole session.
#
#   switcher_keyboard.sh path/to/r5ctl     (r5sim lies beside it)
# Exit 77 (skipped) when Xvfb, openbox or xterm are missing.
set -euo pipefail
built=$(dirname "$1")
here=$(dirname "$0")
for p in Xvfb openbox xterm xdotool xprop; do command -v $p >/dev/null || { echo "$p missing"; exit 77; }; done

# shellcheck source=compositors.sh
source "$here/compositors.sh"
focus_setup
# A copy of the installation of its own, with the data of a user of its own.
inst=$FOCUS_TMP/install
mkdir -p "$inst"
cp "$built/r5ctl" "$built/r5sim" "$inst/"
cp -r "$built/modules" "$inst/"
export HOME=$FOCUS_TMP/home XDG_CONFIG_HOME=$FOCUS_TMP/config XDG_DATA_HOME=$FOCUS_TMP/data
export XDG_RUNTIME_DIR=$FOCUS_TMP/run
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
sim() { "$inst/r5sim" ctl "$@" >/dev/null; }
cleanup() {
  "$inst/r5sim" ctl quit >/dev/null 2>&1 || true
  focus_cleanup
}
trap cleanup EXIT
start_x11

fail() { echo "FAIL: $*" >&2; cat "$out" >&2; exit 1; }
profile_is() { "$inst/r5sim" ctl stats | grep -qx "profile=$1"; }
log_count() { grep -c -- "$1" "$out" || true; }

rules=$XDG_CONFIG_HOME/r5config/autoswitch.conf
mkdir -p "$(dirname "$rules")"
printf 'AppOne = 3\nAppTwo = 5\n' >"$rules"
out=$FOCUS_TMP/switcher.out
: >"$out"

"$inst/r5ctl" --simulate-shared list >/dev/null # starts the shared keyboard
sim profile 1
sim unplug
focus_window one

# Started without the keyboard: nothing to switch yet.
"$inst/r5ctl" --simulate-shared autoswitch >"$out" 2>&1 &
SWITCHER=$!
FOCUS_PIDS+=("$SWITCHER")
wait_line "$out" "^r5ctl autoswitch: x11"
wait_line "$out" "^could not switch to P03 for class xterm/AppOne"
sim plug
wait_for 20 profile_is 3 || fail "the keyboard plugged in later stayed off the rule's profile"
# Plugged in again on another profile: the rule applies again.
sim unplug
sim profile 1
sim plug
wait_for 20 profile_is 3 || fail "after a plug-in the keyboard stayed on the profile it came with"

# A switch the keyboard could not take for a moment is tried again until it works.
for fault in "deny on:deny off" "hang until:hang off"; do
  on=${fault%%:*} off=${fault#*:}
  before=$(log_count "^could not switch to P05 .*trying again")
  # shellcheck disable=SC2086
  sim $on
  focus_window two
  wait_for 20 bash -c "(( \$(grep -c '^could not switch to P05 .*trying again' '$out' || true) > $before ))" ||
    fail "$on: the switch to P05 did not fail"
  # shellcheck disable=SC2086
  sim $off
  wait_for 20 profile_is 5 || fail "$on: the failed switch was not tried again"
  focus_window one
  wait_for 20 profile_is 3 || fail "$on: no switch back to P03"
done

# One switcher per user.
second=$(timeout 20 "$inst/r5ctl" --simulate-shared autoswitch 2>&1) && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "a second switcher ended with $rc: $second"
[[ $second == "r5ctl autoswitch: another automatic switcher runs for this user" ]] ||
  fail "a second switcher said: $second"
kill -0 "$SWITCHER" || fail "the first switcher ended"

# Ended while away (the screen saver on, an away profile in the rules): the keyboard is left
# on the profile the rules ask for, not on the away profile.
if command -v xset >/dev/null; then
  printf 'AppOne = 3\nAppTwo = 5\naway = 9\n' >"$rules.new" && mv "$rules.new" "$rules"
  sleep 1 # read again
  xset s activate
  wait_for 20 profile_is 9 || fail "the screen saver did not bring the away profile"
fi
kill -TERM "$SWITCHER"
rc=0
wait "$SWITCHER" || rc=$?
[[ $rc -eq 0 ]] || fail "the switcher ended with $rc on SIGTERM"
if command -v xset >/dev/null; then
  profile_is 3 || fail "the switcher ended while away and left the keyboard on the away profile"
  xset s reset
fi
# Each switch was sent once: every line of the log is this switcher's.
grep -q "^switched to P05 for class xterm/AppTwo" "$out" || fail "no switch to P05 logged"

# Killed while away (SIGKILL: nothing puts the keyboard back), no rule for the window in
# front: the next start puts back the profile from before. Started while the session is away
# again, it keeps the away profile, and puts back that same profile from before later.
if command -v xset >/dev/null; then
  record=$XDG_RUNTIME_DIR/r5config/away-state
  start_switcher() { # start_switcher LOG: until its away sources follow the session
    out=$1
    "$inst/r5ctl" --simulate-shared autoswitch >"$out" 2>&1 &
    SWITCHER=$!
    FOCUS_PIDS+=("$SWITCHER")
    wait_line "$out" "^away: follows the X11 screen saver"
  }
  kill_switcher_away() { # with the keyboard on the away profile
    xset s activate
    wait_for 20 profile_is 9 || fail "the screen saver did not bring the away profile"
    kill -KILL "$SWITCHER"
    wait "$SWITCHER" || true
    profile_is 9 || fail "the killed switcher's keyboard is not on the away profile"
  }
  printf 'AppTwo = 5\naway = 9\n' >"$rules" # AppOne is in front: no rule
  sim profile 2
  start_switcher "$FOCUS_TMP/killed-1.out"
  kill_switcher_away
  xset s reset
  start_switcher "$FOCUS_TMP/after-1.out"
  wait_for 20 profile_is 2 || fail "after a switcher killed while away the keyboard stayed on the away profile"
  wait_for 20 bash -c "[[ ! -e '$record' ]]" || fail "the record of the away profile stayed after the way back"
  kill -KILL "$SWITCHER" # not away: nothing to put back
  wait "$SWITCHER" || true

  start_switcher "$FOCUS_TMP/killed-2.out"
  kill_switcher_away
  start_switcher "$FOCUS_TMP/after-2.out" # the screen saver still on
  wait_line "$out" "^away: the switcher before this one ended on the away profile P09 \(before it: P02\); the keyboard is still on it"
  profile_is 9 || fail "started while away, the switcher left the away profile"
  [[ -e $record ]] || fail "started while away, the switcher dropped the record of the away profile"
  xset s reset
  wait_for 20 profile_is 2 || fail "started while away after a killed switcher, it did not put back the profile from before"
  kill -TERM "$SWITCHER"
  wait "$SWITCHER" || fail "the switcher ended with $? on SIGTERM"
  [[ ! -e $record ]] || fail "the record of the away profile stayed after the way back"
fi

# No display to ask: ended for a service manager to start it again, not idle.
for env in "-u DISPLAY -u WAYLAND_DISPLAY XDG_SESSION_TYPE=tty" "-u WAYLAND_DISPLAY DISPLAY=:9999 XDG_SESSION_TYPE=x11"; do
  # shellcheck disable=SC2086
  said=$(timeout 20 env $env "$inst/r5ctl" --simulate-shared autoswitch 2>&1) && rc=0 || rc=$?
  [[ $rc -eq 1 ]] || { echo "FAIL: without a display ($env) the switcher ended with $rc: $said" >&2; exit 1; }
  [[ $said == *"ending"* ]] || { echo "FAIL: without a display ($env) it said: $said" >&2; exit 1; }
done
cat "$out"
echo "the switcher applied at plug-in, retried, ran once, and ended without a display"
