#!/usr/bin/env bash
# The window follows what other programs do on the same keyboard and data folder:
# - r5ctl profile 7: within 1 s the profile bar shows P07, and the next colour apply in the
#   window lands in p7.bin and on the keyboard's profile 7;
# - r5ctl lighting: the window's profile file is re-read, so its next apply does not send
#   the old lighting back;
# - a second start of r5config brings the first window to the front and ends with 0.
#
#   follow_other_programs.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep 2

click() {
  xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
  sleep "${3:-1}"
}

# --- r5ctl switches the profile -----------------------------------------------------------
before=$(grep -c 'profile bar: P07' "$LOG")
start=$(date +%s%N)
r5ctl profile 7 || fail "r5ctl profile 7 failed"
followed=yes
wait_log_grows 'profile bar: P07' "$before" 40 0.025 || followed=no
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[[ $followed == yes ]] || fail "the profile bar did not show P07 within 1 s of r5ctl profile 7"

# The next colour apply of the window lands in p7.bin: COLOR page, swatch 1, colour bar,
# apply (coordinates as in lighting_apply.sh).
P7="$WORK/modules/setting/p7.bin"
P1="$WORK/modules/setting/p1.bin"
p1_before=$(md5sum <"$P1")
click 83 $(( 180 + 18 + 47 * 2 )) 2                 # function menu: COLOR
click $(( 171 + 140 + 9 )) $(( 96 + 334 + 15 ))      # swatch 1
click $(( 171 + 140 + 2 + 60 )) $(( 96 + 385 + 8 ))  # colour bar, 60 px in
click $(( 171 + 622 + 58 + 15 )) $(( 96 + 356 + 5 + 15 )) 2  # apply
stored=$(sed -n 's/^color=//p' "$P7" | tr -d ' ')
[[ -n $stored ]] || fail "p7.bin holds no palette after the apply"
[[ $(md5sum <"$P1") == "$p1_before" ]] || fail "the apply changed p1.bin instead of p7.bin"
[[ $(shared_keyboard currentProfile) == 6 ]] || fail "the keyboard left profile 7"
palette=$(shared_keyboard palette | cut -d, -f1-3)
want=$(echo "$stored" | cut -d, -f1-3 | tr ',' '\n' | awk '{ printf "%s%d", (NR > 1 ? "," : ""), int($1 / 4) }')
[[ $palette == "$want" ]] || fail "the keyboard's profile 7 palette starts $palette, p7.bin $stored"

# --- r5ctl changes the lighting -----------------------------------------------------------
r5ctl lighting 5 40 2 0 3 0 0 || fail "r5ctl lighting failed"
sleep 1
grep -q '^ledType=5, 40, 2, 0, 3, 0, 0' "$P7" || fail "r5ctl did not record its lighting in p7.bin: $(grep ledType "$P7")"
# The window's page shows what r5ctl set; the user picks swatch 2 and applies: the
# keyboard gets r5ctl's effect and speed with the user's colour (index 1), not the
# lighting the window had before (brightness on the page's 8-step slider: 40 shows as 36).
click $(( 171 + 140 + 9 + 20 )) $(( 96 + 334 + 15 ))  # swatch 2
click $(( 171 + 140 + 2 + 90 )) $(( 96 + 385 + 8 ))   # colour bar
click $(( 171 + 622 + 58 + 15 )) $(( 96 + 356 + 5 + 15 )) 2  # apply
led=$(shared_keyboard ledType)
[[ $led == 5,36,2,0,1,* ]] || fail "the window's apply did not build on r5ctl's lighting: the keyboard has $led"

# --- a second start -----------------------------------------------------------------------
second_out=$(QT_QUICK_BACKEND=software timeout 20 "$WORK/r5config" --simulate-shared 2>&1)
status=$?
[[ $status == 0 ]] || fail "the second start ended with $status: $second_out"
grep -q 'Brought to the front by a second start' "$LOG" || fail "the first window was not asked to come to the front"
kill -0 "$APP_PID" 2>/dev/null || fail "the first window ended"
[[ $(xdotool search --onlyvisible --name 'R5' | wc -l) == 1 ]] || fail "more than one window is open"

if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: P07 shown ${ms} ms after r5ctl profile 7, apply landed in p7.bin, r5ctl lighting kept, second start raised the first"
