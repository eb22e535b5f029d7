#!/usr/bin/env bash
# The keyboard's state on screen follows an unplug and a replug of the simulated keyboard
# ahead of the rediscovery that follows 2 s after the hot-plug notice (the status comes
# from the notice or the listener, not from the device check), and a write the unplugged
# keyboard cannot take is told once, in the scene's notice, however many writes fail.
# Prints how long the status took to follow each change (a figure, not a check).
#
#   keyboard_status.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
e2e_start
e2e_window

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
count() { grep -c -- "$1" "$LOG"; }
# Waits until the log holds more than $2 lines matching $1; prints the wait in ms.
wait_for() {
  local pattern=$1 before=$2 from
  from=$(now_ms)
  for _ in $(seq 200); do
    (( $(count "$pattern") > before )) && { echo $(( $(now_ms) - from )); return 0; }
    sleep 0.02
  done
  return 1
}
# Clicks profile button n (from 0) of the profile bar.
click_profile() {
  xdotool mousemove $(( X + 1000 - 73 - 8 + 12 + 24 )) $(( Y + 95 + 97 + 33 * $1 + 13 )) click 1
}

# The scene shows the keyboard found at start.
wait_for 'keyboard status: connected' 0 >/dev/null || fail "the scene never showed the keyboard connected"
# Let the intro end, so clicks reach the profile bar.
sleep 2

# Unplugged: the status follows before any rediscovery.
absent_before=$(count 'keyboard status: absent')
kill -USR1 "$APP_PID"
took=$(wait_for 'keyboard status: absent' "$absent_before") || fail "the status did not follow the unplug"
echo "status followed the unplug in ${took} ms"
first=$(grep -m1 'keyboard absent (' "$LOG")
[[ $first == *'(hot-plug notice)'* || $first == *'(listener)'* ]] \
  || fail "the unplug was learnt from the rediscovery, not at once: $first"

# A write the keyboard cannot take (a profile switch) is told once; the next failing
# write, the notice dismissed, stays quiet.
told_before=$(count 'keyboard write failed:')
click_profile 3
wait_for 'keyboard write failed: profile' "$told_before" >/dev/null || fail "the failed write was not told"
grep -q 'Not written to the keyboard: profile' "$LOG" || fail "the failed write is not in the debug output"
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key Return
sleep 0.5
click_profile 1
sleep 1.5
(( $(count 'keyboard write failed:') == told_before + 1 )) || fail "a second notice for the same run of failures"
(( $(grep -c 'Not written to the keyboard: profile' "$LOG") >= 2 )) || fail "the second write did not fail"

# Plugged in again: the status follows, again ahead of the rediscovery.
connected_before=$(count 'keyboard status: connected')
read_before=$(count 'keyboard read: firmware')
kill -USR1 "$APP_PID"
took=$(wait_for 'keyboard status: connected' "$connected_before") || fail "the status did not follow the replug"
echo "status followed the replug in ${took} ms"
last=$(grep 'keyboard connected (' "$LOG" | tail -n1)
[[ $last == *'(hot-plug notice)'* ]] || fail "the replug was learnt from the rediscovery, not at once: $last"

# The rediscovery (2 s after the notice) then reads the keyboard, and a write works again.
for _ in $(seq 200); do (( $(count 'keyboard read: firmware') > read_before )) && break; sleep 0.05; done
(( $(count 'keyboard read: firmware') > read_before )) || fail "the rediscovery did not read the replugged keyboard"
click_profile 2
for _ in $(seq 50); do [[ $(keyboard currentProfile) == 2 ]] && break; sleep 0.1; done
[[ $(keyboard currentProfile) == 2 ]] || fail "the replugged keyboard did not take the profile switch"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
if grep -E 'qml: .*(Warning|TypeError|ReferenceError)|\.qml:[0-9]+' "$LOG"; then
  fail "QML warnings in the debug output"
fi
echo "PASS"
