#!/usr/bin/env bash
# The window and r5ctl on one (shared, simulated) keyboard and one data folder for a minute:
# the user clicks through profiles and pages while a script loops over r5ctl info, profile,
# profile N and lighting. Checks: every r5ctl answer is right (exit 0, the firmware and
# layout the keyboard has, a profile from 1 to 10), no data phase was cut into by another
# program's request, the data files all parse, and no QML warning appeared.
#
#   shared_keyboard.sh path/to/r5config [seconds]
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config [seconds]}
SECONDS_TO_RUN=${2:-${E2E_SHARED_SECONDS:-60}}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep 2

# A script's loop, in the background; each wrong answer is one line in $WORK/wrong.
loop_r5ctl() {
  local n=0 out code
  while [[ ! -e $WORK/stop ]]; do
    case $(( n % 4 )) in
      0) out=$(r5ctl info 2>&1); code=$?
         [[ $code == 0 && $out == *"firmware	01.02"* && $out == *"layout mode	1"* ]] \
           || echo "info: exit $code: $out" >>"$WORK/wrong" ;;
      1) out=$(r5ctl profile 2>&1); code=$?
         [[ $code == 0 && $out =~ ^([1-9]|10)$ ]] || echo "profile: exit $code: $out" >>"$WORK/wrong" ;;
      2) out=$(r5ctl profile $(( RANDOM % 10 + 1 )) 2>&1); code=$?
         [[ $code == 0 ]] || echo "profile N: exit $code: $out" >>"$WORK/wrong" ;;
      3) out=$(r5ctl lighting $(( RANDOM % 12 )) $(( RANDOM % 64 )) $(( RANDOM % 8 )) 0 $(( RANDOM % 7 )) 0 0 2>&1)
         code=$?
         [[ $code == 0 ]] || echo "lighting: exit $code: $out" >>"$WORK/wrong" ;;
    esac
    n=$(( n + 1 ))
    echo "$n" >"$WORK/r5ctl-count"
  done
}
loop_r5ctl &
LOOP_PID=$!

# The user: a profile button, then a function button, over and over.
# Profile button i: bar at (1000 - 73 - 8, 95), buttons from (12, 97), 33 px apart.
# Function button j: (8, 180), 150 x 37, 47 px apart.
clicks=0
end=$(( $(date +%s) + SECONDS_TO_RUN ))
while (( $(date +%s) < end )); do
  p=$(( RANDOM % 10 ))
  xdotool mousemove $(( X + 1000 - 73 - 8 + 12 + 24 )) $(( Y + 95 + 97 + 33 * p + 13 )) click 1
  sleep 0.4
  f=$(( RANDOM % 4 ))
  xdotool mousemove $(( X + 8 + 75 )) $(( Y + 180 + 47 * f + 18 )) click 1
  sleep 0.4
  clicks=$(( clicks + 2 ))
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the run"
done
touch "$WORK/stop"
wait "$LOOP_PID"

runs=$(cat "$WORK/r5ctl-count" 2>/dev/null || echo 0)
(( runs > 20 )) || fail "only $runs r5ctl commands ran in $SECONDS_TO_RUN s"
if [[ -s $WORK/wrong ]]; then
  sed 's/^/  wrong: /' "$WORK/wrong" | head -20 >&2
  fail "$(wc -l <"$WORK/wrong") of $runs r5ctl answers were wrong"
fi
stats=$(sim stats)
interrupted=$(sed -n 's/^interrupted=//p' <<<"$stats")
requests=$(sed -n 's/^requests=//p' <<<"$stats")
[[ $interrupted == 0 ]] || fail "$interrupted data phases were cut into by another request ($requests requests)"
/usr/bin/python3 "$(dirname "$0")/check_data_files.py" "$WORK/modules" >&2 || fail "data files damaged (above)"
if grep -E '\.qml:[0-9]+|QML |qrc:|Cannot open' "$LOG" >&2; then
  fail "the debug output has QML warnings (above)"
fi
echo "PASS: $runs r5ctl commands and $clicks clicks in ${SECONDS_TO_RUN} s, $requests requests, none cut into"
