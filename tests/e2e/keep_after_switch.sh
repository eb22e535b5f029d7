#!/usr/bin/env bash
# Edits kept after another program switched the profile go onto that profile, and only
# they: on the shared simulated keyboard, the user sets Z to MUTE on P03 and applies,
# switches to P07 and sets X to VOLUME UP without applying; r5ctl makes P03 current; the
# user keeps the changes (Enter on the prompt) and applies. P03 (p3.bin and the keyboard)
# then holds Z as MUTE and X as VOLUME UP; P07 is untouched.
#
#   keep_after_switch.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep "${SETTLE:-6}"                        # start-up animation

expect_file() {
  for _ in $(seq 50); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.2
  done
  grep -E '^6[45]=' "$2" >&2
  fail "$3"
}

# The scene's places are in lib.sh.
P3="$WORK/modules/setting/p3.bin"
P7="$WORK/modules/setting/p7.bin"

# P03: Z becomes MUTE, applied.
# shellcheck disable=SC2046
click $(profile_button 3) 2
expect_shared currentProfile 0 0 2 "the keyboard did not switch to P03"
click "${KEY_PAGE[@]}" 2
click "${GAMING[@]}"
expect_shared options 0 0 1 "gaming mode did not reach the keyboard"
click "${KEY_Z[@]}"
click $MENU_X $FIRST_BAR
click $(first_row 1)                        # MEDIA
click $MENU_X $SECOND_BAR 1.5
click $(second_row 4)                       # MUTE
click "${APPLY[@]}" 2
expect_shared keyMatrix 128 129 "226,48" "Z is not MUTE on P03"
expect_file '^64=226, 48' "$P3" "p3.bin does not hold Z as MUTE"

# P07: X becomes VOLUME UP, not applied.
# shellcheck disable=SC2046
click $(profile_button 7) 2
expect_shared currentProfile 0 0 6 "the keyboard did not switch to P07"
p7_before=$(md5sum <"$P7")
click "${KEY_X[@]}"
click $MENU_X $FIRST_BAR
click $(first_row 1)                        # MEDIA
click $MENU_X $SECOND_BAR 1.5
click $(second_row 5)                       # VOLUME UP

# Another program makes P03 current; the prompt offers to keep the KEY changes: kept.
before=$(grep -c 'profile bar: P03' "$LOG")
r5ctl profile 3 || fail "r5ctl profile 3 failed"
wait_log_grows 'profile bar: P03' "$before" || fail "the profile bar did not follow r5ctl to P03"
sleep 1
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key Return                          # KEEP (the prompt's default)
sleep 1
click "${APPLY[@]}" 2

# P03 holds its own Z (MUTE) with the user's X (VOLUME UP) on top, in the file and on
# the keyboard; P07's file is as it was.
expect_shared currentProfile 0 0 2 "the keyboard left P03"
expect_shared keyMatrix 128 131 "226,48,233,48" "P03 after KEEP and APPLY"
expect_file '^65=233, 48' "$P3" "p3.bin does not hold X as VOLUME UP"
grep -q '^64=226, 48' "$P3" || fail "p3.bin lost Z's MUTE: $(grep '^64=' "$P3")"
[[ $(md5sum <"$P7") == "$p7_before" ]] || fail "the kept edits were written to p7.bin"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: kept edits went onto P03 over its own keys (Z MUTE, X VOLUME UP); P07 untouched"
