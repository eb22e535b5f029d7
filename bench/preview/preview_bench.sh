#!/usr/bin/env bash
# Cost of the colour page's live preview on the shipping binary: r5config --simulate under
# Xvfb with the software scene graph, the COLOR page open, each of the twelve effects at
# the fastest speed for a few seconds. For each effect it prints the ticks per second the
# effect's timer asks for, the ticks delivered, the frames painted, and the process's CPU
# share of one core. The reactive effects (induction, ripple, raining) get a key press
# every 150 ms.
#
#   [ROUNDS=n] bench/preview/preview_bench.sh [--instructions] [path/to/r5config]
#                                             [seconds per effect] [effects...]
#
# Goal: every tick the timer asks for, up to 60 per second, at most 15 % of one core.
# One 6-second window of a reactive effect moves by a few points with where the key
# presses land; ROUNDS=n runs the effects n times over and ends with each effect's median
# and range.
#
# --instructions runs the program under callgrind (valgrind) instead and prints, for each
# effect, the instructions per painted frame: in total, in the scene's rendering (and of
# that the text's glyphs and the renderer's dirty-region bookkeeping), in the copy to
# the window, and in the preview's timers (script). The program runs about 50 times
# slower, so it paints fewer frames, each with more ticks; the counts do not depend on
# the machine's load, which the CPU share on a shared machine does.
set -euo pipefail

COUNT_INSTRUCTIONS=0
if [[ ${1:-} == --instructions ]]; then
  COUNT_INSTRUCTIONS=1
  shift
fi
BIN=${1:-build/app/r5config}
SECONDS_PER_EFFECT=${2:-6}
shift $(( $# < 2 ? $# : 2 ))
EFFECTS=("$@")
(( ${#EFFECTS[@]} )) || EFFECTS=(0 1 2 3 4 5 6 7 8 9 10 11)
GOAL_CPU=15
[[ -x $BIN ]] || { echo "preview_bench: no executable at $BIN" >&2; exit 2; }
TOOLS=(Xvfb xdotool)
(( COUNT_INSTRUCTIONS )) && TOOLS+=(valgrind callgrind_control callgrind_annotate)
for tool in "${TOOLS[@]}"; do
  command -v "$tool" >/dev/null || { echo "preview_bench: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
  xvfb_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
# shellcheck source=../../tools/xvfb.sh
source "$(dirname "$0")/../../tools/xvfb.sh"
cp "$BIN" "$WORK/r5config"
cp -r "$(dirname "$BIN")/modules" "$WORK/modules"
LOG="$WORK/debug.log"

xvfb_start 1280x800x24 "$WORK/display" || { echo "preview_bench: Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR=$WORK

# Under callgrind every wait is longer; counting starts only for the effects' windows.
SLOW=1
RUN=()
if (( COUNT_INSTRUCTIONS )); then
  SLOW=8
  RUN=(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$WORK/callgrind.out")
fi
# The preview logs its delivered ticks and frames once a second on this category.
QT_QUICK_BACKEND=software QT_LOGGING_RULES="r5.preview.stats.debug=true" \
  "${RUN[@]}" "$WORK/r5config" --simulate >"$LOG" 2>&1 &
APP_PID=$!

WIN=""
for _ in $(seq $(( 200 * SLOW ))); do
  WIN=$(xdotool search --onlyvisible --name 'R5' 2>/dev/null | head -n1 || true)
  [[ -n $WIN ]] && break
  sleep 0.1
done
[[ -n $WIN ]] || { echo "preview_bench: no window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WIN")"

click() {
  xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
  sleep "$(awk -v s="${3:-1.2}" -v f="$SLOW" 'BEGIN { print s * f }')"
}
PAGE_X=171
PAGE_Y=96
at() { echo $(( PAGE_X + $1 )) $(( PAGE_Y + $2 )); }
row() { echo $(( PAGE_X + $1 + 75 )) $(( PAGE_Y + $2 + 22 + 22 * $3 + 11 )); }

# CPU seconds (user + system) of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
HZ=$(getconf CLK_TCK)

sleep $(( 6 * SLOW ))                        # start-up animation
click 83 $(( 180 + 18 + 47 * 2 )) 2         # COLOR page
click $(at $(( 140 + 75 )) 26)              # first menu
click $(row 140 15 1)                       # EFFECTS
click $(at $(( 395 + 138 )) $(( 350 + 11 )))  # speed step 7: fastest

# Instructions of one dump (the effect's window): inclusive counts of a few functions,
# per frame rendered, in thousands.
instructions_per_frame() {
  callgrind_annotate --inclusive=yes --tree=calling "$1" 2>/dev/null | awk '
    function num(s) { gsub(",", "", s); return s + 0 }
    /PROGRAM TOTALS/ { total = num($1) }
    / \*  / {
      if ($0 ~ /QSGSoftwareRenderer::render\(\)/) render = num($1)
      else if ($0 ~ /QPainter::drawGlyphRun|QPainter::drawStaticText/) text += num($1)
      else if ($0 ~ /QSGAbstractSoftwareRenderer::optimizeRenderList/) regions = num($1)
      else if ($0 ~ /QQuickWidget::paintEvent/) copy = num($1)
      else if ($0 ~ /QQmlTimer::event/) script = num($1)
    }
    />   \?\?\?:QSGSoftwareRenderer::renderScene\(\) \(/ {
      if (match($0, /\(([0-9,]+)x\)/)) frames = num(substr($0, RSTART + 1, RLENGTH - 3))
    }
    END {
      if (!frames) { print "0 - - - - - -"; exit }
      printf "%d %.0f %.0f %.0f %.0f %.0f %.0f\n", frames, total / frames / 1000,
             render / frames / 1000, text / frames / 1000, regions / frames / 1000,
             copy / frames / 1000, script / frames / 1000
    }'
}

names=(STATIC BREATHING WAVE "INDUCTION DARKEN" MARQUEE RIPPLE "INDUCTION BRIGHTEN" NEON
       "MARQUEE COLORFUL" RAINING "MARQUEE CIRCLE" SPOTLIGHT)
if (( COUNT_INSTRUCTIONS )); then
  echo "thousands of instructions per frame painted (under callgrind)"
  printf '%-20s %7s %8s %8s %7s %8s %7s %7s\n' effect frames total render text regions copy script
  dumps=0
  for i in "${EFFECTS[@]}"; do
    click $(at $(( 303 + 75 )) 26) 1.5
    click $(row 303 15 "$i") 1.5
    callgrind_control -i on "$APP_PID" >/dev/null 2>&1
    end=$(( $(date +%s) + SECONDS_PER_EFFECT ))
    while (( $(date +%s) < end )); do
      case $i in 3|5|9) xdotool key a ;; esac
      sleep 0.5
    done
    callgrind_control -i off "$APP_PID" >/dev/null 2>&1
    callgrind_control -d "$APP_PID" >/dev/null 2>&1
    dumps=$(( dumps + 1 ))
    read -r frames total render text regions copy script \
      < <(instructions_per_frame "$WORK/callgrind.out.$dumps")
    printf '%-20s %7s %8s %8s %7s %8s %7s %7s\n' "${names[$i]}" "$frames" "$total" "$render" \
      "$text" "$regions" "$copy" "$script"
  done
  exit 0
fi

ROUNDS=${ROUNDS:-1}
declare -A shares # effect index -> its CPU shares, one per round
printf '%-20s %8s %8s %9s %9s %7s\n' effect "ms/tick" asked/s ticks/s frames/s "CPU %"
worst=0
for (( round = 1; round <= ROUNDS; ++round )); do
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
  shares[$i]="${shares[$i]:-} $cpu"
done
done
echo "highest CPU share: $worst % of one core (goal: at most $GOAL_CPU %)"
(( ROUNDS > 1 )) || exit 0
echo
printf '%-20s %8s %15s   (%s rounds)\n' effect "median %" "range" "$ROUNDS"
worst_median=0
for i in "${EFFECTS[@]}"; do
  [[ -n ${shares[$i]:-} ]] || continue
  read -r median low high < <(tr ' ' '\n' <<<"${shares[$i]}" | grep . | sort -n \
    | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                                printf "%.1f %s %s\n", m, v[1], v[NR] }')
  printf '%-20s %8s %15s\n' "${names[$i]}" "$median" "$low-$high"
  shares[$i]="" # an effect listed twice is summed up once
  worst_median=$(awk -v w="$worst_median" -v c="$median" 'BEGIN { print (c > w) ? c : w }')
done
echo "highest median CPU share: $worst_median % of one core (goal: at most $GOAL_CPU %)"
