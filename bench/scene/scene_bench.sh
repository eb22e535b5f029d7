#!/usr/bin/env bash
# The scene's start and its pages, measured inside the shipping binary (R5_SCENE_PROBE, see
# view/scene_probe.h) under Xvfb on the simulated keyboard, with the settings a fresh
# installation ships (animations off). Prints medians over the runs:
#   - exec to the first frame of the scene, and to the settled scene;
#   - items, pictures and texts at the first frame, and the pictures decoded by then;
#   - peak RSS when the scene has settled, once the pages were prepared, and at the end;
#   - for each page and the settings page, click to the paint that shows it in place, at
#     its first opening and at a later one: "warm" once the pages were prepared in the
#     background, "cold" at the first settled frame (the first opening then makes the page).
#
#   bench/scene/scene_bench.sh [path/to/r5config] [runs]
#
# Needs Xvfb and GNU time (/usr/bin/time). Prints figures only; no goal is checked here.
set -euo pipefail

BIN=${1:-build/app/r5config}
RUNS=${2:-5}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
[[ -x $BIN ]] || { echo "scene_bench: no executable at $BIN" >&2; exit 2; }
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "scene_bench: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
trap 'xvfb_stop; rm -rf "$WORK"' EXIT
# shellcheck source=../../tools/xvfb.sh
source "$SRC/tools/xvfb.sh"
xvfb_start 1280x800x24 "$WORK/display" || { echo "scene_bench: Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR=$WORK
# A private copy with the shipped settings, so the build's own settings stay as they are.
mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/r5config"
cp -r "$(dirname "$BIN")/modules" "$WORK/app/modules"
cp "$SRC/modules/setting/apConfig.bin" "$SRC/modules/setting/apConfigD.bin" "$WORK/app/modules/setting/"

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "NA"; else print a[int((NR+1)/2)]}'; }

# One run in MODE (warm or cold): the probe's lines, each prefixed with the launch time.
one_run() {
  local mode=$1 start
  start=$(date +%s%3N)
  R5_SCENE_PROBE=$mode timeout 60 /usr/bin/time -f "time-rss-kb %M" \
    "$WORK/app/r5config" --simulate 2>"$WORK/err" | sed "s/^/$start /" || true
  sed -n "s/^time-rss-kb /$start time-rss-kb /p" "$WORK/err"
}

for mode in warm cold; do
  : >"$WORK/$mode"
  for _ in $(seq "$RUNS"); do one_run "$mode" >>"$WORK/$mode"; done
done

W="$WORK/warm"
field() { awk -v key="$2" '$2 == key {print $'"$3"'}' "$1"; }
since() { awk -v key="$2" '$2 == key {print $3 - $1}' "$1"; }
kb_to_mb() { awk '{printf "%.1f\n", $1 / 1024}'; }

echo "r5config scene: $RUNS runs per mode, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'first frame         %s ms after exec (median)\n' "$(since "$W" first-frame | median)"
printf 'settled scene       %s ms after exec (median)\n' "$(since "$W" settled | median)"
printf 'at the first frame  %s items, %s pictures (%s decoded, %s Mpx), %s texts\n' \
  "$(field "$W" items 3 | median)" "$(field "$W" items 5 | median)" "$(field "$W" items 9 | median)" \
  "$(field "$W" items 10 | sort -n | tail -n1)" "$(field "$W" items 7 | median)"
printf 'peak RSS            %s MB at settle, %s MB once the pages were prepared, %s MB at the end\n' \
  "$(field "$W" settled 5 | median | kb_to_mb)" "$(field "$W" prepared 5 | median | kb_to_mb)" \
  "$(field "$W" time-rss-kb 3 | median | kb_to_mb)"
printf 'preparation         %s ms after the settled scene (it waits on purpose, see main.qml)\n' \
  "$(awk '$2 == "settled" {s[$1] = $3} $2 == "prepared" {print $3 - s[$1]}' "$W" | median)"
echo
printf '%-13s %-6s %10s %10s %12s\n' page mode "first ms" "later ms" "first-later"
for page in key macro color backlighting settings; do
  for mode in warm cold; do
    f=$(awk -v p="$page" '$2 == "open" && $3 == p && $4 == "first" {print $5}' "$WORK/$mode" | median)
    l=$(awk -v p="$page" '$2 == "open" && $3 == p && $4 == "again" {print $5}' "$WORK/$mode" | median)
    d=$(awk -v f="$f" -v l="$l" 'BEGIN {if (f == "NA" || l == "NA") print "NA"; else printf "%+.1f", f - l}')
    printf '%-13s %-6s %10s %10s %12s\n' "$page" "$mode" "$f" "$l" "$d"
  done
done
