#!/usr/bin/env bash
# The away profile on each headless desktop: the time from the session going away to the
# away profile's switch and from its coming back to the switch back, over N rounds; the
# switcher's CPU and wake-ups over an idle period while it waits; its peak RSS. Prints
# figures; asserts nothing.
#
#   away_bench.sh STANDIN SWITCHER [ARGS...]
#
# On X11 the screen saver goes on and off (xset s activate / xset s reset); on sway, whose
# lock goes through logind, the session locks and unlocks through STANDIN (the logind
# stand-in of tests/focus) on a private system bus. SWITCHER and the switch lines as in
# focus_bench.sh (the driver's "switch N NANOSECONDS", or a log line naming P0N).
#
#   away_bench.sh build/tests/focus/focus_logind_standin build/app/r5ctl --simulate-shared autoswitch
#
# Environment: AWAY_BENCH_DESKTOPS (default "x11 sway"), AWAY_BENCH_ROUNDS (25),
# AWAY_BENCH_IDLE (seconds, 60).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ ${1:-} != --one ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 STANDIN SWITCHER [ARGS...]" >&2; exit 2; }
  for desktop in ${AWAY_BENCH_DESKTOPS:-x11 sway}; do
    bash "$0" --one "$desktop" "$@" || echo "$desktop: failed"
  done
  exit 0
fi
shift
desktop=$1 standin=$2; shift 2
rounds=${AWAY_BENCH_ROUNDS:-25}
idle=${AWAY_BENCH_IDLE:-60}

# shellcheck source=../../tests/focus/compositors.sh
source "$here/../../tests/focus/compositors.sh"
focus_setup
"start_$desktop" >/dev/null

# A system bus of this run's own, with the logind stand-in on it.
sed "s|@SOCKET@|$FOCUS_TMP/system_bus_socket|" >"$FOCUS_TMP/system.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/>
    <allow send_type="method_call"/><allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/><allow receive_type="method_return"/>
    <allow receive_type="error"/><allow receive_type="signal"/>
  </policy>
</busconfig>
CONF
focus_spawn BUS_PID dbus-daemon --config-file="$FOCUS_TMP/system.conf" --nofork --nopidfile
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$FOCUS_TMP/system_bus_socket XDG_SESSION_ID=c1
wait_for 10 test -S "$FOCUS_TMP/system_bus_socket"
mkfifo "$FOCUS_TMP/standin.in"
exec 8<>"$FOCUS_TMP/standin.in"
# Started here, not through focus_spawn: a command put in the background inside a function
# reads /dev/null, not the function's input.
"$standin" <"$FOCUS_TMP/standin.in" >"$FOCUS_TMP/standin.out" 2>&1 &
FOCUS_PIDS+=("$!")
wait_line "$FOCUS_TMP/standin.out" '^ready'

export XDG_CONFIG_HOME=$FOCUS_TMP/config
mkdir -p "$XDG_CONFIG_HOME/r5config"
printf '%s = 4\naway = 9\n' "$FOCUS_NAME_ONE" >"$XDG_CONFIG_HOME/r5config/autoswitch.conf"
focus_window one
case $desktop in
  x11) away_on() { xset s activate; }; away_off() { xset s reset; } ;;
  *) away_on() { echo lock >&8; }; away_off() { echo unlock >&8; } ;;
esac

out=$FOCUS_TMP/switcher.out
stamp() { while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"; done; }
start_args=()
[[ $(basename "$1") == focus_driver ]] && start_args=(--profile 4)
"$@" "${start_args[@]}" </dev/null > >(stamp >"$out") 2>&1 &
pid=$!
FOCUS_PIDS+=("$pid")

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

sleep 1 # the switcher settles in (and may switch once to the rule of the window in front)
# One round first shows which kind of switch line this switcher writes.
base=$(switch_count)
away_on
wait_switches $((base + 1))
away_off
wait_switches $((base + 2))
if grep -qE '^[0-9]+ switch [0-9]+ [0-9]+$' "$out"; then
  switch_re='^[0-9]+ switch [0-9]+ [0-9]+$'
else
  switch_re='^[0-9]+ .*\bP[01][0-9]\b'
fi
base=$(switch_count)
awayt=() backt=()
for ((n = 0; n < rounds; n++)); do
  t0=${EPOCHREALTIME/./}
  away_on
  wait_switches $((base + 2 * n + 1))
  awayt+=($(($(switch_time $((base + 2 * n + 1))) - t0)))
  sleep 0.05
  t0=${EPOCHREALTIME/./}
  away_off
  wait_switches $((base + 2 * n + 2))
  backt+=($(($(switch_time $((base + 2 * n + 2))) - t0)))
  sleep 0.05
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
worst() { printf '%s\n' "$@" | sort -n | tail -1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'; }
t1=$(ticks) w1=$(wakeups)
sleep "$idle"
t2=$(ticks) w2=$(wakeups)
hz=$(getconf CLK_TCK)
cpu=$(awk -v d=$((t2 - t1)) -v hz="$hz" -v s="$idle" 'BEGIN { printf "%.2f", 100 * d / hz / s }')
threads=$(ls /proc/"$pid"/task | wc -l)
hwm=$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
what=$([[ $desktop == x11 ]] && echo "screen saver on" || echo "logind lock")
back=$([[ $desktop == x11 ]] && echo "screen saver off" || echo "logind unlock")
awk -v d="$desktop" -v n="$rounds" -v am="$(median "${awayt[@]}")" -v aw="$(worst "${awayt[@]}")" \
    -v bm="$(median "${backt[@]}")" -v bw="$(worst "${backt[@]}")" -v c="$cpu" -v i="$idle" -v k=$((w2 - w1)) \
    -v r="$hwm" -v t="$threads" -v what="$what" -v back="$back" 'BEGIN {
  printf "%-5s %s to the away switch over %d rounds: median %.1f ms, worst %.1f ms (goal 100)\n", d, what, n, am / 1000, aw / 1000
  printf "%-5s %s to the switch back: median %.1f ms, worst %.1f ms (goal 100)\n", d, back, bm / 1000, bw / 1000
  printf "%-5s idle %d s: CPU %s %%, %d wake-ups (context switches, %d threads) (goal 0.0 %%, none)\n", d, i, c, k, t
  printf "%-5s peak RSS %s MB (goal 15)\n", d, r
}'
