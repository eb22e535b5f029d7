#!/usr/bin/env bash
# Profile 1's file is a named pipe with no writer. Checks: the window starts all the same
# (before, it waited on the pipe for ever and never showed); it says the profile is not
# read, in one "Cannot Read" box and the debug output, naming the file and why; the
# start-up's record of the keyboard's lighting then puts a regular file in its place.
#
#   special_profile_told.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
P1="$WORK/modules/setting/p1.bin"
rm -f "$P1"
mkfifo "$P1" || fail "no named pipe could be made"
e2e_start
e2e_window

boxes() { xdotool search --onlyvisible --name '^Cannot Read$' 2>/dev/null; }
BOX=$(wait_window '^Cannot Read$') || fail "no \"Cannot Read\" box appeared"
grep -q 'Not read: .*p1\.bin: not a regular file (a named pipe)' "$LOG" \
  || fail "the debug output does not say that p1.bin is not read"
[[ $(grep -c 'Not read: ' "$LOG") == 1 ]] || fail "the unread profile was told more than once"

xdotool windowfocus --sync "$BOX" 2>/dev/null; xdotool key Return
for _ in $(seq 50); do [[ -z $(boxes) ]] && break; sleep 0.1; done
[[ -z $(boxes) ]] || fail "the box did not close"

# The keyboard's lighting is recorded in profile 1: a regular file now holds it.
for _ in $(seq 100); do
  [[ -f $P1 && ! -p $P1 ]] && break
  sleep 0.1
done
[[ -f $P1 && ! -p $P1 ]] || fail "p1.bin is still no regular file"
grep -q '^ledType=' "$P1" || fail "p1.bin does not hold the keyboard's lighting"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
