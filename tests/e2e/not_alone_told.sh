#!/usr/bin/env bash
# Without XDG_RUNTIME_DIR, and with the fallback runtime folder's name taken (here by a
# file), the window cannot make sure it is the only one of the user: it says so in a
# warning box in front of the window (and on the standard error), and still runs.
#
#   not_alone_told.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init "$BIN"
start_xvfb
unset XDG_RUNTIME_DIR
export TMPDIR=$WORK/tmp
mkdir -p "$TMPDIR"
: >"$TMPDIR/r5config-runtime-$(id -u)"
QT_QUICK_BACKEND=software "$WORK/r5config" --simulate >"$LOG" 2>&1 &
APP_PID=$!
e2e_window
box=""
for _ in $(seq 200); do
  box=$(xdotool search --onlyvisible --name 'Cannot make sure this window is alone' 2>/dev/null | head -n1)
  [[ -n $box ]] && break
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
[[ -n $box ]] || fail "no warning box says that the window cannot make sure it is alone"
grep -q "r5config: cannot make sure that no other window of r5config runs: $TMPDIR/r5config-runtime-" "$LOG" ||
  fail "the standard error does not say why"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "the window said that it cannot make sure it is alone"
