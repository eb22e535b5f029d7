#!/usr/bin/env bash
# The disk is full for the program: no file of it may grow past 1 KiB (a file-size limit,
# which holds for root too). Profile 1 holds another lighting effect than the keyboard, and
# the profiles are larger than that limit, so the start-up's copy of the keyboard's lighting
# into profile 1 cannot be saved. Checks: one "Cannot Save" box
# names the file; profile 1 keeps its bytes and no temporary file is left; a further
# failing save (switching to P04) opens no second box; the program keeps working.
#
#   save_failure_told.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
SETTING="$WORK/modules/setting"
# The simulated keyboard starts with STATIC (0); the profile says BREATHING (1). A profile
# that matches the keyboard would not be written at all.
sed -i 's/^ledType=.*/ledType=1, 63, 3, 0, 0, 0, 0/' "$SETTING/p1.bin"
grep -q '^ledType=1, ' "$SETTING/p1.bin" || fail "profile 1 has no ledType to change"
cp -r "$SETTING" "$WORK/setting-before"
start_xvfb
# A folder of its own: $WORK/r5config is the program, not a runtime folder.
export XDG_RUNTIME_DIR=$WORK/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A write past the limit fails with EFBIG instead of ending the process.
( trap '' XFSZ; ulimit -f 1
  exec env QT_QUICK_BACKEND=software R5_SIM_DUMP="$DUMP" "$WORK/r5config" --simulate ) >"$LOG" 2>&1 &
APP_PID=$!
e2e_window

boxes() { xdotool search --onlyvisible --name '^Cannot Save$' 2>/dev/null; }
BOX=$(wait_window '^Cannot Save$') || fail "no \"Cannot Save\" box appeared"
grep -q 'Not saved: .*p1\.bin' "$LOG" || fail "the failure does not name p1.bin"
cmp -s "$SETTING/p1.bin" "$WORK/setting-before/p1.bin" || fail "p1.bin changed"
left=$(find "$SETTING" -name '.*' -type f | head -n1)
[[ -z $left ]] || fail "a temporary file was left: $left"

# Dismiss the box, then switch profile: the keyboard follows, and the second failed save
# stays quiet.
xdotool windowfocus --sync "$BOX" 2>/dev/null; xdotool key Return
for _ in $(seq 50); do [[ -z $(boxes) ]] && break; sleep 0.1; done
[[ -z $(boxes) ]] || fail "the box did not close"
BX=$(( X + 1000 - 73 - 8 + 12 + 24 ))
BY=$(( Y + 95 + 97 + 33 * 3 + 13 ))
switched=no
for _ in $(seq 60); do
  xdotool mousemove "$BX" "$BY" click 1
  if [[ $(keyboard currentProfile) == 3 ]]; then switched=yes; break; fi
  sleep 0.25
done
[[ $switched == yes ]] || fail "the program stopped answering after the failed save"
sleep 1
[[ -z $(boxes) ]] || fail "a second box opened for the same failure"
cmp -s "$SETTING/p4.bin" "$WORK/setting-before/p4.bin" || fail "p4.bin changed"
echo "PASS"
