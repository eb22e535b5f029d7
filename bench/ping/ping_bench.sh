#!/usr/bin/env bash
# How long r5config's window stays frozen while it works with the keyboard: its answers to
# _NET_WM_PING (sent every 20 ms by ping_probe, as a desktop does to tell a window that
# hangs), on the shared simulated keyboard under Xvfb, with no window manager (Qt answers
# the ping itself). For each condition, the worst and median answer and the answers later
# than 100 ms:
#   healthy keyboard   a click on P02, then r5ctl profile 3 (another program's switch);
#   hung keyboard      (each transfer hangs HANG_MS, as a keyboard that stops answering
#                      until the kernel's 5 s control time-out) a notice that another
#                      program made P04 current, a click on P02, and r5ctl profile 3
#                      (which hangs on the keyboard and fails).
# Also when the profile bar followed the notice, and when the window told the other
# programs of the click: at once, or only after the keyboard answered. With --shots DIR, a screenshot 300 ms after each action of
# the hung keyboard.
#
#   bench/ping/ping_bench.sh path/to/r5config path/to/ping_probe [--shots DIR]
#
# r5ctl and r5sim must lie beside r5config. Needs Xvfb and xdotool (import for --shots).
# Prints figures only; no goal is checked here.
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config path/to/ping_probe [--shots DIR]}
PROBE=${2:?usage: $0 path/to/r5config path/to/ping_probe [--shots DIR]}
SHOTS=""
[[ ${3:-} == --shots ]] && SHOTS=${4:?--shots needs a folder}
HANG_MS=${HANG_MS:-5000}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/lib.sh
source "$HERE/../../tests/e2e/lib.sh"
# shellcheck source=ping_lib.sh
source "$HERE/ping_lib.sh"

[[ -x $PROBE ]] || fail "no ping_probe at $PROBE"
if [[ -n $SHOTS ]]; then
  mkdir -p "$SHOTS"
  SHOTS=$(cd "$SHOTS" && pwd)
fi
e2e_init "$BIN"
[[ -x $WORK/r5ctl && -x $WORK/r5sim ]] || fail "r5ctl and r5sim must lie beside $BIN"
e2e_start_shared
e2e_window
sleep 3 # the start-up's own reads and the scene's first paints

shot() {
  [[ -n $SHOTS ]] || return 0
  sleep 0.3
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/$1.png"
}
r5ctl_profile() { r5ctl profile "$1" >/dev/null 2>&1; }

echo "r5config window answering _NET_WM_PING every 20 ms; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "healthy keyboard"
ping_during 4 "  click P02" click_profile 2
echo "    told the others of P02 after ${SEEN_MS} ms"
ping_during 4 "  r5ctl profile 3 (another program)" r5ctl_profile 3

sim hang "$HANG_MS" >/dev/null || fail "the simulated keyboard did not take the hang"
echo "hung keyboard (each transfer hangs ${HANG_MS} ms)"
# The notice first: a write that fails (the click's) opens a prompt, and what other
# programs did waits for its answer.
notice_hung() { notice_profile 4; shot hung-notice-p04; }
ping_during 12 "  notice: another program made P04 current" notice_hung
echo "    the profile bar showed P04 after ${SEEN_MS} ms"
click_hung() { click_profile 2; shot hung-click-p02; }
ping_during 12 "  click P02" click_hung
echo "    told the others of P02 after ${SEEN_MS} ms"
r5ctl_hung() {
  local pid
  r5ctl_profile 3 &
  pid=$!
  shot hung-r5ctl
  wait "$pid"
}
ping_during 12 "  r5ctl profile 3 (hangs, fails)" r5ctl_hung
sim hang off >/dev/null
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the run"
