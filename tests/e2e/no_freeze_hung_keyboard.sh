#!/usr/bin/env bash
# A keyboard that stops answering (each transfer hangs 5 s, as until the kernel's control
# time-out) never freezes the window: while another program's notice makes P04 current and
# the user clicks P02 on the profile bar, the window answers every _NET_WM_PING (sent every
# 20 ms, as a desktop does to find windows that hang) within BOUND_MS, the bar follows the
# notice, and the click waits (marked on the bar) for the keyboard, which does not take it.
#
# The bound: a window that waits on the keyboard waits out the 1 s time-out of each
# transfer it is kept from, so its answers come after 1000 ms or more however fast the
# machine is; one that does not wait answers within a few ms (a paint, a prompt opened),
# which a loaded machine or a sanitizer build stretches, but not tenfold of a paint's
# worst. Half the time-out lies between the two with room on both sides.
#
#   no_freeze_hung_keyboard.sh path/to/r5config path/to/ping_probe
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config path/to/ping_probe}
PROBE=${2:?usage: $0 path/to/r5config path/to/ping_probe}
BOUND_MS=500
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$HERE/lib.sh"
# shellcheck source=../../bench/ping/ping_lib.sh
source "$HERE/../../bench/ping/ping_lib.sh"

[[ -x $PROBE ]] || fail "no ping_probe at $PROBE"
e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep 2
sim hang 5000 >/dev/null || fail "the simulated keyboard did not take the hang"

# answered LABEL: the last measure's answers were all there and in time.
answered() {
  [[ $PING_STATUS != 2 ]] || fail "$1: the window was not found or never answered a ping"
  [[ $PING_UNANSWERED == 0 ]] || fail "$1: $PING_UNANSWERED of $PING_SENT pings were never answered"
  awk -v w="$PING_WORST" -v b="$BOUND_MS" 'BEGIN { exit !(w <= b) }' \
    || fail "$1: the window froze: a ping was answered after $PING_WORST ms (bound $BOUND_MS ms, $PING_OVER answers over 100 ms, median $PING_MEDIAN ms)"
}

# The notice before the click: the click's write fails after the hang and its prompt would
# hold back what other programs did until it is answered.
ping_during 10 "notice: another program made P04 current" notice_profile 4
answered "the notice of P04"
(( SEEN_MS >= 0 )) || fail "the profile bar did not follow the notice of P04"

# The click waits for the keyboard without waiting on it: P02 is marked as asked for, and
# neither the bar nor the other programs take it while the keyboard has not.
ping_during 10 "click P02" click_profile 2
answered "the click on P02"
grep -q "profile bar: switching to P02" "$LOG" || fail "the profile bar did not mark P02 as asked for"
(( SEEN_MS < 0 )) || fail "the click on P02 was told to the other programs before the keyboard took it"

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the run"
if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: with the keyboard hung, every ping answered within $BOUND_MS ms through a notice and a click"
