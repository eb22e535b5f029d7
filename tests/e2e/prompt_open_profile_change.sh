#!/usr/bin/env bash
# A question about edits not applied that is open when another program switches the
# profile never writes those edits to the new profile: on the shared simulated keyboard the
# user sets X to VOLUME UP on P07 without applying and clicks MACRO, so "Changes not
# applied" (APPLY the default) opens; r5ctl makes P02 current. The bar follows at once and
# the question becomes KEEP or DISCARD; Enter (what APPLY would have been) keeps the edit,
# and P02's X (p2.bin and the keyboard) and p7.bin stay as they were. APPLY on the page then
# writes the kept edit to P02, over P02's own keys.
#
#   prompt_open_profile_change.sh path/to/r5config
# shellcheck disable=SC2046  # the coordinates of $(...) are two words on purpose
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep "${SETTLE:-6}"                        # start-up animation

# The scene's places are in lib.sh.
P2="$WORK/modules/setting/p2.bin"
P7="$WORK/modules/setting/p7.bin"

# P02's X as it stands, in its file and on the keyboard.
click $(profile_button 2) 2
expect_shared currentProfile 0 0 1 "the keyboard did not switch to P02"
p2_x=$(grep '^65=' "$P2")
p2_keys=$(slice "$(shared_keyboard keyMatrix)" 130 131)
[[ $p2_keys != "233,48" ]] || fail "P02's X is VOLUME UP already"

# P07: X becomes VOLUME UP, not applied.
click $(profile_button 7) 2
expect_shared currentProfile 0 0 6 "the keyboard did not switch to P07"
click $(page 0) 2                           # KEY
click "${GAMING[@]}"                        # the key menus work in gaming mode
expect_shared options 0 0 1 "gaming mode did not reach the keyboard"
click "${KEY_X[@]}"
click $MENU_X $FIRST_BAR
click $(first_row 1)                        # MEDIA
click $MENU_X $SECOND_BAR 1.5
click $(second_row 5)                       # VOLUME UP
p7_before=$(md5sum <"$P7")

# MACRO: the question about the KEY page's edit opens and stays open.
click $(page 1) 2
before=$(grep -c 'profile bar: P02' "$LOG")
r5ctl profile 2 || fail "r5ctl profile 2 failed"
wait_log_grows 'profile bar: P02' "$before" || fail "the profile bar did not follow r5ctl to P02 while the question was open"
sleep 4
xdotool windowfocus --sync "$WIN" 2>/dev/null
xdotool key Return                          # the prompt's default: APPLY before, KEEP now
sleep 2
expect_shared currentProfile 0 0 1 "the keyboard left P02"
[[ $(grep '^65=' "$P2") == "$p2_x" ]] || fail "the edit made on P07 was written to p2.bin: $(grep '^65=' "$P2")"
[[ $(slice "$(shared_keyboard keyMatrix)" 130 131) == "$p2_keys" ]] \
  || fail "the edit made on P07 reached the keyboard's P02"
[[ $(md5sum <"$P7") == "$p7_before" ]] || fail "p7.bin changed"

# Kept: APPLY on the page writes it to P02, where the note says it goes.
click "${APPLY[@]}" 2
expect_shared keyMatrix 130 131 "233,48" "the kept X (VOLUME UP) did not reach P02"
for _ in $(seq 50); do
  grep -q '^65=233, 48' "$P2" && break
  sleep 0.2
done
grep -q '^65=233, 48' "$P2" || fail "p2.bin does not hold the kept X"
[[ $(md5sum <"$P7") == "$p7_before" ]] || fail "p7.bin changed"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: the open question closed over r5ctl's switch; nothing of P07 reached P02 until KEEP and APPLY"
