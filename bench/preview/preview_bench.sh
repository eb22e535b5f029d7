#!/usr/bin/env bash
# Cost of the colour page's live preview on the shipping binary: r5config --simulate under
# Xvfb with the software scene graph, the COLOR page open, each of the twelve effects at
# the fastest speed for a few seconds. For each effect it prints the ticks per second the
# effect's timer asks for, the ticks delivered, the frames painted, and the process's CPU
# share of one core. The reactive effects (induction, ripple, raining) get a key press
# every 150 ms.
#
#   bench/preview/preview_bench.sh [path/to/r5config] [seconds per effect] [effects...]
#
# Goal: every tick the timer asks for, up to 60 per second, at most 15 % of one core.
set -euo pipefail

BIN=${1:-build/app/r5config}
SECONDS_PER_EFFECT=${2:-6}
shift $(( $# < 2 ? $# : 2 ))
EFFECTS=("$@")
(( ${#EFFECTS[@]} )) || EFFECTS=(0 1 2 3 4 5 6 7 8 9 10 11)
GOAL_CPU=15
[[ -x $BIN ]] || { echo "preview_bench: no executable at $BIN" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "preview_bench: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
cp "$BIN" "$WORK/r5config"
cp -r "$(dirname "$BIN")/modules" "$WORK/modules"
LOG="$WORK/debug.log"

DISPLAY_NUM=$(( 600 + RANDOM % 200 ))
Xvfb ":$DISPLAY_NUM" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$DISPLAY_NUM ]] && break; sleep 0.05; done
export DISPLAY=":$DISPLAY_NUM"
export XDG_RUNTIME_DIR=$WORK

# The preview logs its delivered ticks and frames once a second on this category.
QT_QUICK_BACKEND=software QT_LOGGING_RULES="r5.preview.stats.debug=true" \
  "$WORK/r5config" --simulate >"$LOG" 2>&1 &
APP_PID=$!

WIN=""
for _ in $(seq 200); do
  WIN=$(xdotool search --onlyvisible --name 'R5' 2>/dev/null | head -n1 || true)
  [[ -n $WIN ]] && break
  sleep 0.1
done
[[ -n $WIN ]] || { echo "preview_bench: no window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WIN")"

click() {
  xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
  sleep "${3:-1.2}"
}
PAGE_X=171
PAGE_Y=96
at() { echo $(( PAGE_X + $1 )) $(( PAGE_Y + $2 )); }
row() { echo $(( PAGE_X + $1 + 75 )) $(( PAGE_Y + $2 + 22 + 22 * $3 + 11 )); }

# CPU seconds (user + system) of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
HZ=$(getconf CLK_TCK)

sleep 6                                     # start-up animation
click 83 $(( 180 + 18 + 47 * 2 )) 2         # COLOR page
click $(at $(( 140 + 75 )) 26)              # first menu
click $(row 140 15 1)                       # EFFECTS
click $(at $(( 395 + 138 )) $(( 350 + 11 )))  # speed step 7: fastest

names=(STATIC BREATHING WAVE "INDUCTION DARKEN" MARQUEE RIPPLE "INDUCTION BRIGHTEN" NEON
       "MARQUEE COLORFUL" RAINING "MARQUEE CIRCLE" SPOTLIGHT)
printf '%-20s %8s %8s %9s %9s %7s\n' effect "ms/tick" asked/s ticks/s frames/s "CPU %"
worst=0
for i in "${EFFECTS[@]}"; do
  click $(at $(( 303 + 75 )) 26) 1.5        # second menu
  click $(row 303 15 "$i") 1.5              # effect i
  lines_before=$(wc -l <"$LOG")
  c0=$(cpu_ticks)
  t0=$(date +%s.%N)
  end=$(( $(date +%s) + SECONDS_PER_EFFECT ))
  while (( $(date +%s) < end )); do
    case $i in 3|5|9) xdotool key a ;; esac
    sleep 0.15
  done
  c1=$(cpu_ticks)
  t1=$(date +%s.%N)
  cpu=$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v hz="$HZ" \
        'BEGIN { printf "%.1f", 100 * (b - a) / hz / (e - s) }')
  # Average of the once-a-second lines of this window, skipping the first (warm-up).
  read -r interval asked ticks frames < <(tail -n +"$((lines_before + 1))" "$LOG" \
    | grep 'preview effect' | tail -n +2 \
    | awk '{ for (f = 1; f <= NF; ++f) {
               if ($f == "interval") iv = $(f + 1)
               if ($f == "asked/s") a += $(f + 1)
               if ($f == "ticks/s") t += $(f + 1)
               if ($f == "frames/s") fr += $(f + 1) }
             n++ }
           END { if (n) printf "%s %.1f %.1f %.1f\n", iv, a / n, t / n, fr / n; else print "- 0 0 0" }')
  printf '%-20s %8s %8s %9s %9s %7s\n' "${names[$i]}" "$interval" "$asked" "$ticks" "$frames" "$cpu"
  worst=$(awk -v w="$worst" -v c="$cpu" 'BEGIN { print (c > w) ? c : w }')
done
echo "highest CPU share: $worst % of one core (goal: at most $GOAL_CPU %)"
