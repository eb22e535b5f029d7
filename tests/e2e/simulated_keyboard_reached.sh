#!/usr/bin/env bash
# The window's simulated keyboard (r5config --simulate) is the user's shared one while the
# window runs: r5ctl --simulate-shared switches its profile (the window's profile bar
# follows), sees it unplugged by the window's USR1 and plugged in again; the window says
# the keyboard is simulated. Where a shared keyboard runs already (r5sim), the window takes
# that one and passes its signals on: HUP dumps r5sim's keyboard, USR1 unplugs it.
#
#   simulated_keyboard_reached.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
ctl() { "$WORK/r5ctl" --simulate-shared "$@"; }
wait_log() {
  for _ in $(seq 100); do
    (( $(grep -c -- "$1" "$LOG") > ${2:-0} )) && return 0
    sleep 0.05
  done
  return 1
}

# A runtime folder of the run's own (the program lies where lib.sh's would be).
start_window() {
  QT_QUICK_BACKEND=software R5_SIM_DUMP="$DUMP" "$WORK/r5config" --simulate >"$LOG" 2>&1 &
  APP_PID=$!
  e2e_window
}
export XDG_RUNTIME_DIR=$WORK/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
start_xvfb

# --- the window's own keyboard, served ---------------------------------------------------
start_window
wait_log 'keyboard status: connected, simulated' || fail "the window does not say the keyboard is simulated"
sleep 1
ctl profile 7 >/dev/null || fail "r5ctl --simulate-shared profile 7 failed"
[[ $(keyboard currentProfile) == 6 ]] || fail "r5ctl switched another keyboard: the window's is on position $(keyboard currentProfile)"
wait_log 'profile bar: P07' || fail "the window's profile bar did not follow r5ctl"
[[ $(ctl profile) == 7 ]] || fail "r5ctl reads profile $(ctl profile), not 7"

kill -USR1 "$APP_PID"
for _ in $(seq 40); do ctl profile >/dev/null 2>&1 || break; sleep 0.05; done
ctl profile >/dev/null 2>&1
rc=$?
(( rc == 3 )) || fail "r5ctl still reaches the keyboard the window unplugged (exit $rc)"
kill -USR1 "$APP_PID"
for _ in $(seq 40); do ctl profile >/dev/null 2>&1 && break; sleep 0.05; done
[[ $(ctl profile) == 7 ]] || fail "r5ctl does not reach the keyboard plugged in again"

kill "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""

# --- a shared keyboard that runs already ---------------------------------------------------
"$WORK/r5sim" >"$WORK/sim.log" 2>&1 &
SIM_PID=$!
for _ in $(seq 100); do sim stats >/dev/null 2>&1 && break; sleep 0.05; done
sim profile 4 >/dev/null || fail "r5sim did not start"
start_window
wait_log 'keyboard status: connected, simulated' || fail "the window on r5sim's keyboard does not say it is simulated"
[[ $(keyboard currentProfile) == 3 ]] || fail "the window's HUP did not dump r5sim's keyboard (position $(keyboard currentProfile))"
kill -USR1 "$APP_PID"
for _ in $(seq 40); do sim stats | grep -qx 'plugged=0' && break; sleep 0.05; done
sim stats | grep -qx 'plugged=0' || fail "the window's USR1 did not unplug r5sim's keyboard"
wait_log 'keyboard status: absent' || fail "the window did not notice the unplug"

echo "PASS: r5ctl --simulate-shared reaches the window's simulated keyboard; the window says SIMULATED; r5sim's keyboard is taken when it runs"
