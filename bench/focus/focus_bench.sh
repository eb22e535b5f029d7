#!/usr/bin/env bash
# Automatic switching on each headless desktop: the time from a focus change (the moment
# xdotool, swaymsg or KWin's script start call is issued) to the switch, over N switches
# between two applications whose rules ask for different profiles; the switcher's CPU and
# wake-ups over an idle period; its peak RSS. Prints figures; asserts nothing.
#
#   focus_bench.sh SWITCHER [ARGS...]
#
# For the whole switcher on a keyboard (the 21H request goes out before its log line):
#   focus_bench.sh build/app/r5ctl --simulate-shared autoswitch
#
# SWITCHER is the process under test, started with ARGS in each desktop's environment and
# XDG_CONFIG_HOME pointing at a private folder that holds r5config/autoswitch.conf. A switch
# is a line on its standard output or error, either "switch N NANOSECONDS" (the driver's own
# CLOCK_REALTIME stamp, bench/focus/focus_driver) or any line naming the profile as P0N (such
# as the switcher's log line "switched to P04 ..."), then stamped when it arrives.
#
# Environment: FOCUS_BENCH_DESKTOPS (default "x11 sway kwin"), FOCUS_BENCH_SWITCHES (50),
# FOCUS_BENCH_IDLE (seconds, 60).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ ${1:-} != --one ]]; then
  [[ $# -ge 1 ]] || { echo "usage: $0 SWITCHER [ARGS...]" >&2; exit 2; }
  for desktop in ${FOCUS_BENCH_DESKTOPS:-x11 sway kwin}; do
    case $desktop in
      kwin) command -v kwin_wayland >/dev/null || { echo "kwin: kwin_wayland not installed, skipped"; continue; }
            dbus-run-session -- bash "$0" --one kwin "$@" 2> >(grep -v 'Failed to set fd limit' >&2) || echo "kwin: failed" ;;
      *) bash "$0" --one "$desktop" "$@" || echo "$desktop: failed" ;;
    esac
  done
  exit 0
fi
shift
desktop=$1; shift
switches=${FOCUS_BENCH_SWITCHES:-50}
idle=${FOCUS_BENCH_IDLE:-60}

# shellcheck source=../../tests/focus/compositors.sh
source "$here/../../tests/focus/compositors.sh"
focus_setup
"start_$desktop" >/dev/null

export XDG_CONFIG_HOME=$FOCUS_TMP/config
mkdir -p "$XDG_CONFIG_HOME/r5config"
printf '%s = 4\n%s = 3\n' "$FOCUS_NAME_ONE" "$FOCUS_NAME_TWO" >"$XDG_CONFIG_HOME/r5config/autoswitch.conf"
focus_window self
out=$FOCUS_TMP/switcher.out
stamp() { while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done; }
# The driver starts on a known profile; r5ctl autoswitch reads the keyboard's.
start_args=()
[[ $(basename "$1") == focus_driver ]] && start_args=(--profile 1)
"$@" "${start_args[@]}" </dev/null > >(stamp >"$out") 2>&1 &
pid=$!
FOCUS_PIDS+=("$pid")

# The time of the n-th switch line, in microseconds: the switcher's own stamp when given.
# Until the first switch shows which kind of line this switcher writes, either counts.
switch_re='^[0-9]+ (switch [0-9]+ [0-9]+$|.*\bP[01][0-9]\b)'
switch_count() { grep -cE "$switch_re" "$out" || true; }
switch_time() {
  local stamp word _p ns
  read -r stamp word _p ns < <(grep -E "$switch_re" "$out" | sed -n "${1}p")
  if [[ $word == switch ]]; then echo $((ns / 1000)); else echo "$stamp"; fi
}
wait_switches() { # until there are $1 switch lines; 10 s at most
  for _ in $(seq 5000); do
    [[ $(switch_count) -ge $1 ]] && return 0
    sleep 0.002
  done
  echo "$desktop: switch $1 never came" >&2
  cat "$out" >&2
  return 1
}

sleep 1 # the switcher settles in
# The keyboard may already be on either rule's profile (a shared keyboard keeps it from an
# earlier run), and a switch to the current profile sends nothing: two, then one, gives at
# least the second switch; the figures count from there.
focus_window two
sleep 0.5
base=$(switch_count)
focus_window one
wait_switches $((base + 1))
if grep -qE '^[0-9]+ switch [0-9]+ [0-9]+$' "$out"; then
  switch_re='^[0-9]+ switch [0-9]+ [0-9]+$'
else
  switch_re='^[0-9]+ .*\bP[01][0-9]\b'
fi
latencies=() tool=()
for ((n = 1; n <= switches; n++)); do
  if ((n % 2)); then focus_window two; else focus_window one; fi
  t0=$FOCUS_T0
  tool+=($((FOCUS_T1 - FOCUS_T0)))
  wait_switches $((base + n + 1))
  latencies+=($(($(switch_time $((base + n + 1))) - t0)))
done
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
worst=$(printf '%s\n' "$sorted" | tail -1)
# How long the focus command itself ran (process start included): part of every figure above.
toolmedian=$(printf '%s\n' "${tool[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')

# Idle: CPU time (all threads) and context switches (each one a wake-up) over the period.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'; }
t1=$(ticks) w1=$(wakeups)
sleep "$idle"
t2=$(ticks) w2=$(wakeups)
hz=$(getconf CLK_TCK)
cpu=$(awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$idle" 'BEGIN { printf "%.2f", 100 * d / hz / s }')
threads=$(ls /proc/"$pid"/task | wc -l)
hwm=$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")

awk -v d="$desktop" -v n="$switches" -v m="$median" -v w="$worst" -v c="$cpu" -v i="$idle" \
    -v k=$((w2 - w1)) -v r="$hwm" -v t="$threads" -v tm="$toolmedian" 'BEGIN {
  printf "%-6s focus change to switch over %d switches: median %.1f ms, worst %.1f ms (goal 50 / 100)\n", d, n, m / 1000, w / 1000
  printf "%-6s   of which the focus command itself ran: median %.1f ms\n", d, tm / 1000
  printf "%-6s idle %d s: CPU %s %%, %d wake-ups (context switches, %d threads) (goal 0.0 %%, none)\n", d, i, c, k, t
  printf "%-6s peak RSS %s MB (goal 15)\n", d, r
}'
