#!/usr/bin/env bash
# A user records a macro and remaps keys on the shipping binary, with the simulated
# keyboard, under a private Xvfb:
#   1. KEY page: switches gaming mode on, selects A, chooses MEDIA > MUTE and applies;
#   2. MACRO page: selects "Macro. 001", records the keys a and b typed anywhere on the
#      desktop (xdotool), stops, copies a line, pastes it, deletes it again;
#   3. KEY page: selects B, chooses MACRO > "Macro. 001" and applies.
# Checks on the simulated keyboard: gaming mode on, A's key-matrix slot holds 0x30E2, B's
# holds 0x4100 (run type 1, slot 0), macro slot 0 holds the encoded keystrokes; the macro
# file holds the four lines; and no QML warning on the debug output.
#
#   keydefine_macro.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
rm -f "$WORK"/modules/macro/*.bin
e2e_start

slice() { echo "$1" | cut -d, -f"$(( $2 + 1 ))-$(( $3 + 1 ))"; }
# expect ITEM FIRST LAST WANT MESSAGE: waits (up to about 10 s, for a loaded machine) until
# elements FIRST..LAST of ITEM read WANT; fails with MESSAGE and what was read otherwise.
expect() {
  local got=""
  for _ in $(seq 50); do
    got=$(slice "$(keyboard "$1")" "$2" "$3")
    [[ $got == "$4" ]] && return 0
    sleep 0.2
  done
  fail "$5: $1[$2..$3] is $got, want $4"
}
# expect_file PATTERN FILE MESSAGE: waits likewise until a line of FILE matches PATTERN.
expect_file() {
  for _ in $(seq 50); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.2
  done
  cat "$2" >&2
  fail "$3"
}

e2e_window

# The scene's places are in lib.sh; the macro page (at 171, 142) has its own here.
MACRO_ROW0=(360 229)
RECORD=(743 203)
STOP=(769 203)

sleep "${SETTLE:-6}"                        # start-up animation
[[ -n $(keyboard keyMatrix) ]] || fail "no state dump from the simulated keyboard"

# 1. Media function on A.
# shellcheck disable=SC2046
click $(page 0) 2                           # function menu: KEY
click "${GAMING[@]}"
expect options 0 0 1 "gaming mode did not reach the keyboard"
click "${KEY_A[@]}"
click $MENU_X $FIRST_BAR
click $(first_row 1)                        # MEDIA
click $MENU_X $SECOND_BAR 1.5
click $(second_row 4)                       # MUTE
click "${APPLY[@]}" 2
expect keyMatrix 96 97 "226,48" "A (slot 48) is not MUTE"

# 2. Record a macro from keys typed anywhere.
click $(page 1) 2                           # function menu: MACRO
click "${MACRO_ROW0[@]}"
click "${RECORD[@]}" 0.5
xdotool key a
sleep 0.2
xdotool key b
sleep 0.5
click "${STOP[@]}" 1.5
FILE="$WORK/modules/macro/Macro. 001.bin"
expect_file '^total=4' "$FILE" "the macro file does not hold 4 lines"
LINES=$(grep -c '^[0-3]=' "$FILE")
[[ $LINES == 4 ]] || { cat "$FILE" >&2; fail "the macro file holds $LINES lines, want 4"; }
# A down, A up, B down, B up, in the keyboard's pair-swapped words.
WANT="1,0,4,1,4,129,5,1,5,129,0,0,0,0"
expect macro0 0 13 "$WANT" "the recorded macro did not reach slot 0"

# Edits are saved and downloaded at once: copy line 2 before line 0, then delete it again.
ACTION_X=700
action_row() { echo $ACTION_X $(( 229 + 20 * $1 )); }
EDIT_X=627
DELETE_Y=229
PASTE_Y=273
COPY_Y=295
click $(action_row 2)
click $EDIT_X $COPY_Y
click $(action_row 0)
click $EDIT_X $PASTE_Y 1.5
expect_file '^total=5' "$FILE" "the pasted line was not saved"
expect macro0 0 3 "1,0,5,1" "the pasted line did not reach slot 0"
click $(action_row 0)
click $EDIT_X $DELETE_Y 1.5
expect_file '^total=4' "$FILE" "the deletion was not saved"
expect macro0 0 13 "$WANT" "macro slot 0 after the edits"

# 3. The macro on B.
click $(page 0) 2                           # function menu: KEY
click "${KEY_B[@]}"
click $MENU_X $FIRST_BAR
click $(first_row 2)                        # MACRO
click $MENU_X $SECOND_BAR 1.5
click $(second_row 0)                       # Macro. 001
click "${APPLY[@]}" 2
expect keyMatrix 136 137 "0,65" "B (slot 68) is not macro 0"
expect keyMatrix 96 97 "226,48" "A (slot 48) lost its media code"
expect macro0 0 13 "$WANT" "macro slot 0 changed on assignment"
# The profile recorded what was applied.
expect_file '^68=0, 65' "$WORK/modules/setting/p1.bin" "profile 1 does not hold B's macro code"

grep -E '\.qml:[0-9]+|QML ' "$LOG" && fail "QML warnings on the debug output"
echo "key definition and macro: media code, macro code and macro slot arrived"
