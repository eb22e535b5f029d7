#!/usr/bin/env bash
# Cold start of the shipping binary to the first frame that shows the scene (the full
# scene: chrome, keyboard frame, profile bar, settings page and the four pages), and its
# peak RSS, under Xvfb with the simulated keyboard. Prints the figures for each
# scene-graph backend and how they compare with the goals.
#
#   bench/startup/startup_bench.sh [path/to/r5config] [runs]
#
# Needs Xvfb (xvfb) and GNU time (package "time", /usr/bin/time).
set -euo pipefail

BIN=${1:-build/app/r5config}
RUNS=${2:-7}
GOAL_MS=500
GOAL_RSS_MB=90

if [[ ! -x "$BIN" ]]; then
  echo "startup_bench: no executable at $BIN (build the r5config target first)" >&2
  exit 2
fi
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup_bench: $tool is missing" >&2; exit 2; }
done

# A private display, stopped on exit.
# shellcheck source=../../tools/xvfb.sh
source "$(dirname "$0")/../../tools/xvfb.sh"
TMP=$(mktemp)
XVFB_PID=""
trap '[[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null; rm -f "$TMP" "$TMP.display"' EXIT
xvfb_start 1280x800x24 "$TMP.display" || { echo "startup_bench: Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

drop_caches() {
  # Only possible with the right privileges; without, the first run is as cold as it gets.
  sync
  echo 3 > /proc/sys/vm/drop_caches 2>/dev/null && return 0
  return 1
}

# One run: prints "<launch-to-first-frame-ms> <in-program-first-frame-ms> <peak-rss-kb>
# <cpu-ms>". The first figure is taken here, from the moment the process is launched (loading
# the libraries included) to the moment its probe line arrives. The last is the CPU time
# (user + system) of the whole run, which other work on a busy machine does not inflate.
one_run() {
  local start line wall=NA inner=NA
  start=$(date +%s%N)
  while IFS= read -r line; do
    if [[ $line =~ ^first-frame-ms\ ([0-9]+) ]]; then
      wall=$(( ($(date +%s%N) - start) / 1000000 ))
      inner=${BASH_REMATCH[1]}
    fi
  done < <(timeout 20 /usr/bin/time -f "rss %M cpu %U %S" -o "$TMP" env "$@" "$BIN" --simulate --startup-probe 2>/dev/null || true)
  echo "$wall $inner $(sed -n 's/^rss \([0-9]*\).*/\1/p' "$TMP") \
    $(sed -n 's/^rss [0-9]* cpu \([0-9.]*\) \([0-9.]*\).*/\1 \2/p' "$TMP" | awk '{printf "%d", ($1 + $2) * 1000}')"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "NA"; else print a[int((NR+1)/2)]}'; }

bench_backend() {
  local label=$1; shift
  local cold warm=() inner=() rss=() r
  local dropped=no
  drop_caches && dropped=yes
  cold=$(one_run "$@")
  read -r cold_ms cold_inner cold_rss cold_cpu <<<"$cold"
  local cpu=()
  for _ in $(seq "$RUNS"); do
    read -r w i m c <<<"$(one_run "$@")"
    warm+=("$w"); inner+=("$i"); rss+=("$m"); cpu+=("$c")
  done
  local med_ms med_inner med_rss max_rss
  med_ms=$(printf '%s\n' "${warm[@]}" | median)
  med_inner=$(printf '%s\n' "${inner[@]}" | median)
  med_rss=$(printf '%s\n' "${rss[@]}" "$cold_rss" | median)
  max_rss=$(printf '%s\n' "${rss[@]}" "$cold_rss" | sort -n | tail -n1)
  if [[ $cold_ms == NA ]]; then
    echo "$label: the program printed no first-frame line (is --startup-probe working?)" >&2
  fi
  printf '%-9s cold-start-ms %s (page cache dropped: %s)  warm-start-ms median %s (in-program %s)  peak-rss-mb median %s max %s\n' \
    "$label" "$cold_ms" "$dropped" "$med_ms" "$med_inner" "$((med_rss / 1024))" "$((max_rss / 1024))"
  printf '%-9s cpu-ms of a whole run (start to quit): cold %s, warm median %s; load average %s\n' \
    "$label" "$cold_cpu" "$(printf '%s\n' "${cpu[@]}" | median)" "$(cut -d' ' -f1 /proc/loadavg)"
  local verdict=""
  [[ $cold_ms != NA && $cold_ms -le $GOAL_MS ]] && verdict+="start within goal" || verdict+="start OVER goal"
  [[ -n $max_rss && $((max_rss / 1024)) -le $GOAL_RSS_MB ]] && verdict+=", RSS within goal" || verdict+=", RSS OVER goal"
  printf '%-9s %s (cold start at %s%% of the goal, peak RSS at %s%%)\n' "$label" "$verdict" \
    "$([[ $cold_ms != NA ]] && echo $((cold_ms * 100 / GOAL_MS)) || echo NA)" "$((max_rss / 1024 * 100 / GOAL_RSS_MB))"
}

echo "r5config start-up to first frame, $RUNS warm runs per backend, $(nproc) cores"
echo "goals: start <= ${GOAL_MS} ms, peak RSS <= ${GOAL_RSS_MB} MB"
# What the program uses by itself (software scene graph), then the OpenGL backend for comparison.
bench_backend software
bench_backend opengl QSG_RHI_BACKEND=opengl
