#!/usr/bin/env bash
# Start-up of r5config side by side with two references, on one Xvfb under one D-Bus
# session, in interleaved rounds: the floor (startup_floor: the least window like ours, one
# picture and a few texts in a QQuickWidget) and Debian's ckb-next GUI (a Qt 5 Widgets
# configurator of other keyboards). startup_probe starts each program, times its window's
# map and paints (XDamage) and tells when the paint first matched the settled frame to
# 99 % of the pixels; it reads the peak RSS (VmHWM) when the start has settled. On
# r5config it then opens and closes each page with its function button (KEY, MACRO,
# COLOR, BACKLIGHTING) twice, and times the page's first and later opening the same way
# (the first click of a run on a page nothing has prepared yet). Prints every run's line,
# then medians and ranges and the goals' ratios, with the machine's load.
#
#   bench/startup/startup_bench.sh [--bin R5CONFIG] [--probe STARTUP_PROBE]
#       [--floor STARTUP_FLOOR] [--modules DIR] [--rounds N] [--no-ckb] [--no-pages]
#   bench/startup/startup_bench.sh R5CONFIG [ROUNDS]          (the older form)
#
# Needs Xvfb, dbus-run-session (dbus-daemon) and setpriv; startup_probe and startup_floor
# are built beside r5config (`cmake --build DIR --target bench_startup` builds and runs
# all). ckb-next refuses to run as root: as root the script runs it as the system user
# r5bench (made when missing) with a D-Bus session of its own. It installs ckb-next with
# apt when missing and allowed (root; R5_BENCH_INSTALL=no forbids it), otherwise it says
# how and leaves ckb-next out. r5config and the floor run with the software scene graph
# (QT_QUICK_BACKEND=software), r5config on a fresh private copy of its data each round:
# the tree's modules/ folder (what a new installation gives a new user; the copy beside a
# built r5config keeps the settings of earlier runs), or --modules DIR.
set -euo pipefail

BIN=build/app/r5config
PROBE=""
FLOOR=""
MODULES=$(cd "$(dirname "$0")/../.." && pwd)/modules
ROUNDS=3
WITH_CKB=yes
WITH_PAGES=yes
if [[ $# -gt 0 && $1 != --* ]]; then
  BIN=$1
  ROUNDS=${2:-$ROUNDS}
  shift $(( $# < 2 ? $# : 2 ))
fi
while [[ $# -gt 0 ]]; do
  case $1 in
    --bin) BIN=$2; shift 2 ;;
    --probe) PROBE=$2; shift 2 ;;
    --floor) FLOOR=$2; shift 2 ;;
    --modules) MODULES=$2; shift 2 ;;
    --rounds) ROUNDS=$2; shift 2 ;;
    --no-ckb) WITH_CKB=no; shift ;;
    --no-pages) WITH_PAGES=no; shift ;;
    *) echo "startup_bench: unknown option $1" >&2; exit 2 ;;
  esac
done
BUILD_DIR=$(cd "$(dirname "$BIN")/.." 2>/dev/null && pwd || echo .)
PROBE=${PROBE:-$BUILD_DIR/bench/startup/startup_probe}
FLOOR=${FLOOR:-$BUILD_DIR/bench/startup/startup_floor}
[[ $ROUNDS =~ ^[1-9][0-9]*$ ]] || { echo "startup_bench: rounds must be a positive number" >&2; exit 2; }

die() { echo "startup_bench: $*" >&2; exit 2; }
[[ -x $BIN ]] || die "no executable at $BIN (build the r5config target first)"
[[ -d $MODULES/setting ]] || die "no installation data at $MODULES"
[[ -x $PROBE ]] || die "no startup_probe at $PROBE (build the startup_probe target)"
[[ -x $FLOOR ]] || die "no startup_floor at $FLOOR (build the startup_floor target)"
for tool in Xvfb dbus-run-session dbus-daemon setpriv; do
  command -v "$tool" >/dev/null || die "$tool is missing"
done

# ckb-next: only for this comparison, never a build or test dependency.
if [[ $WITH_CKB == yes ]] && ! command -v ckb-next >/dev/null; then
  if [[ $(id -u) -eq 0 && ${R5_BENCH_INSTALL:-yes} != no ]] && command -v apt-get >/dev/null; then
    echo "startup_bench: installing Debian's ckb-next for the comparison"
    apt-get update -qq >/dev/null 2>&1 || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ckb-next >/dev/null 2>&1 || true
  fi
  if ! command -v ckb-next >/dev/null; then
    echo "startup_bench: ckb-next is not installed (as root: apt-get install --no-install-recommends ckb-next);" \
         "it is left out" >&2
    WITH_CKB=no
  fi
fi

# Everything below runs inside one D-Bus session of its own.
if [[ -z ${R5_BENCH_IN_SESSION:-} ]]; then
  args=(--bin "$BIN" --probe "$PROBE" --floor "$FLOOR" --modules "$MODULES" --rounds "$ROUNDS")
  [[ $WITH_CKB == no ]] && args+=(--no-ckb)
  [[ $WITH_PAGES == no ]] && args+=(--no-pages)
  exec dbus-run-session -- env R5_BENCH_IN_SESSION=1 bash "$0" "${args[@]}"
fi
unset R5_BENCH_IN_SESSION

WORK=$(mktemp -d /tmp/r5-startup-bench.XXXXXX)
chmod 0711 "$WORK" # ckb-next's user reaches its own folder below
XVFB_PID=""
CKB_BUS_PID=""
cleanup() {
  [[ -n $CKB_BUS_PID ]] && kill "$CKB_BUS_PID" 2>/dev/null
  xvfb_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
RESULTS=$WORK/results.txt
: >"$RESULTS"

# shellcheck source=../../tools/xvfb.sh
source "$(dirname "$0")/../../tools/xvfb.sh"
xvfb_start 1280x800x24 "$WORK/display" || die "Xvfb did not start"

# The same plain environment for every program: nothing of the caller's shell (QT_*,
# XDG_*) leaks in.
base_env() { # HOME
  echo PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 HOME="$1" \
    XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" XDG_CACHE_HOME="$1/.cache"
}
private_home() { # DIR [OWNER]: a fresh home and a 0700 runtime folder inside
  mkdir -p "$1/home/.config" "$1/home/.local/share" "$1/home/.cache" "$1/run"
  chmod 0700 "$1/run"
  [[ -n ${2:-} ]] && chown -R "$2" "$1"
  return 0
}

# ckb-next refuses root: as root it runs as an ordinary system user with its own session bus.
RUN_AS=()
CKB_BUS=${DBUS_SESSION_BUS_ADDRESS:-}
CKB_OWNER=""
if [[ $WITH_CKB == yes && $(id -u) -eq 0 ]]; then
  if ! id r5bench >/dev/null 2>&1; then
    useradd --system --create-home --shell /usr/sbin/nologin r5bench \
      || die "cannot create the user r5bench for ckb-next"
  fi
  CKB_OWNER=r5bench:$(id -gn r5bench)
  RUN_AS=(setpriv --reuid=r5bench --regid="$(id -gn r5bench)" --init-groups --)
  mkdir -p "$WORK/ckb-bus"
  chown "$CKB_OWNER" "$WORK/ckb-bus"
  "${RUN_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$WORK/ckb-bus" \
    dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 >"$WORK/ckb-bus.txt" \
    || die "cannot start a D-Bus session for r5bench"
  { read -r CKB_BUS; read -r CKB_BUS_PID; } <"$WORK/ckb-bus.txt"
fi

# Page buttons at the window's left (scene coordinates). Each page is opened from the
# closed state and closed again by a second click on its button, in a first pass and a
# second one, so every opening runs the same transition. The pointer arrives and clicks
# at once (no hovering first). The page clicked first in a run is opened before anything
# prepared it ("cold": the program prepares pages in the background a while after the
# start); the order turns by one page each round, so each round has another cold page.
PAGES=(KEY MACRO COLOR BACKLIGHTING)
page_clicks() { # ROUND
  local first=$(( ($1 - 1) % 4 )) k i pass label
  for pass in first later; do
    for k in 0 1 2 3; do
      i=$(( (first + k) % 4 ))
      label=${PAGES[i]}.$pass
      [[ $pass == first && $k -eq 0 ]] && label=${PAGES[i]}.cold
      printf '%s\n' --click "$label:83,$(( 198 + 47 * i ))" --click "${PAGES[i]}.close:83,$(( 198 + 47 * i ))"
    done
  done
  # The colour page's live preview, when an effect runs, never stops: such a click ends
  # at this limit and is compared without the preview's pixels.
  printf '%s\n' --no-hover --click-limit-ms 6000
}

probe() { # NAME ROUND PROBE-OPTIONS... -- COMMAND...
  local name=$1 round=$2
  shift 2
  "$PROBE" --name "$name" --log "$WORK/$name-$round.log" "$@" | tee -a "$RESULTS" \
    || echo "startup_bench: the probe failed on $name (round $round)" >&2
  # A moment between programs, so one's tear-down does not land in the next one's start.
  sleep 1
}

run_floor() { # ROUND
  local dir=$WORK/floor-$1
  private_home "$dir"
  # shellcheck disable=SC2046
  probe floor "$1" -- env -i $(base_env "$dir/home") XDG_RUNTIME_DIR="$dir/run" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_QUICK_BACKEND=software "$FLOOR"
}

run_r5config() { # ROUND: a fresh copy of the program and its data, as a new user has it
  local dir=$WORK/r5config-$1
  private_home "$dir"
  cp "$BIN" "$dir/r5config"
  cp -r "$MODULES" "$dir/modules"
  local clicks=()
  [[ $WITH_PAGES == yes ]] && mapfile -t clicks < <(page_clicks "$1")
  # shellcheck disable=SC2046
  probe r5config "$1" "${clicks[@]}" -- env -i $(base_env "$dir/home") XDG_RUNTIME_DIR="$dir/run" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_QUICK_BACKEND=software "$dir/r5config" --simulate
}

run_ckb() { # ROUND
  local dir=$WORK/ckb-$1
  private_home "$dir" "$CKB_OWNER"
  # shellcheck disable=SC2046
  probe ckb-next "$1" -- "${RUN_AS[@]}" env -i $(base_env "$dir/home") XDG_RUNTIME_DIR="$dir/run" \
    DBUS_SESSION_BUS_ADDRESS="$CKB_BUS" ckb-next
}

LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
echo "start-up benchmark: $ROUNDS interleaved rounds on $DISPLAY (Xvfb 1280x800x24), $(nproc) cores"
echo "r5config and the floor run with QT_QUICK_BACKEND=software (software scene graph); ckb-next is Qt 5 Widgets"
echo "r5config: $BIN, data from $MODULES (settings element 3, 1 = animations off: $(sed -n 's/^3=//p' "$MODULES/setting/apConfig.bin" | head -n1))"
for round in $(seq "$ROUNDS"); do
  run_floor "$round"
  run_r5config "$round"
  [[ $WITH_CKB == yes ]] && run_ckb "$round"
done
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

# Median and range of one field over the lines that match: "median min max count".
stat() { # NAME PHASE LABEL|- FIELD
  awk -v name="$1" -v phase="$2" -v label="$3" -v field="$4" '
    {
      delete f
      for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
      if ($1 != "startup-probe" || f["name"] != name || f["phase"] != phase) next
      if (label != "-" && f["label"] != label) next
      if (f[field] == "" || f[field] == "NA" || f[field] < 0) next
      v[++n] = f[field] + 0
    }
    END {
      if (n == 0) { print "NA NA NA 0"; exit }
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%s %s %s %d\n", m, v[1], v[n], n
    }' "$RESULTS"
}
count_status() { # NAME PHASE LABEL|- STATUS
  awk -v name="$1" -v phase="$2" -v label="$3" -v status="$4" '
    $1 == "startup-probe" && index($0, " name=" name " ") && index($0, " phase=" phase " ") \
      && (label == "-" || index($0, " label=" label " ")) && index($0, " status=" status " ") { n++ }
    END { print n + 0 }' "$RESULTS"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "NA" || b == "NA" || b == 0) print "NA"; else printf "%.2f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "NA") print "NA"; else printf "%.1f", k / 1024 }'; }
verdict() { # VALUE GOAL: met when VALUE <= GOAL
  awk -v v="$1" -v g="$2" 'BEGIN { if (v == "NA") print "not measured"; else print (v + 0 <= g + 0) ? "met" : "NOT met" }'
}

echo
echo "== start-up: exec to the paint that matches the settled frame (99 % of pixels) =="
printf '%-9s %-26s %-8s %-13s %-28s %-12s %-12s %s\n' program "settled ms median [range]" "map ms" "CPU ms at settle" \
  "peak RSS MB at settle [range]" "RSS MB at end" "runs settled" "window"
PROGRAMS=(floor r5config)
[[ $WITH_CKB == yes ]] && PROGRAMS+=(ckb-next)
declare -A SETTLED RSS
for p in "${PROGRAMS[@]}"; do
  read -r med lo hi n <<<"$(stat "$p" start - settled_ms)"
  read -r map _ _ _ <<<"$(stat "$p" start - map_ms)"
  read -r rss rlo rhi _ <<<"$(stat "$p" start - rss_kb)"
  read -r end _ _ _ <<<"$(stat "$p" end - peak_rss_kb)"
  read -r cpu _ _ _ <<<"$(stat "$p" start - cpu_ms)"
  SETTLED[$p]=$med
  RSS[$p]=$rss
  sizes=$(grep " name=$p phase=start " "$RESULTS" | sed -n 's/.* size=\([0-9x]*\).*/\1/p' | sort -u | paste -sd, -)
  printf '%-9s %-26s %-8s %-13s %-28s %-12s %-12s %s\n' "$p" "$med [$lo-$hi]" "$map" "$cpu" \
    "$(mb "$rss") [$(mb "$rlo")-$(mb "$rhi")]" "$(mb "$end")" "$(count_status "$p" start - settled)/$ROUNDS" "${sizes:-none}"
done
echo "(r5config's RSS at end includes the pages the clicks opened; a run that did not settle"
echo " reports its figures at the time limit)"

echo
echo "== goals =="
R_CKB=$(ratio "${SETTLED[r5config]}" "${SETTLED[ckb-next]:-NA}")
R_FLOOR=$(ratio "${SETTLED[r5config]}" "${SETTLED[floor]}")
R5_MB=$(mb "${RSS[r5config]}")
printf 'r5config settled / ckb-next settled = %s (goal <= 0.5): %s\n' "$R_CKB" "$(verdict "$R_CKB" 0.5)"
printf 'r5config settled / floor settled    = %s (goal <= 1.4): %s\n' "$R_FLOOR" "$(verdict "$R_FLOOR" 1.4)"
printf 'r5config peak RSS at settle         = %s MB (goal <= 60 MB): %s\n' "$R5_MB" "$(verdict "$R5_MB" 60)"
read -r R5_END _ _ _ <<<"$(stat r5config end - peak_rss_kb)"
R5_END_MB=$(mb "$R5_END")
printf 'r5config peak RSS at its end        = %s MB (goal <= 60 MB): %s%s\n' "$R5_END_MB" "$(verdict "$R5_END_MB" 60)" \
  "$([[ $WITH_PAGES == yes ]] && echo " (every page opened by then)")"

if [[ $WITH_PAGES == yes ]]; then
  echo
  echo "== pages of r5config: click on the function button to the settled paint =="
  printf '%-13s %-18s %-26s %-26s %-22s %s\n' page "cold ms [runs]" "first opening ms [range]" \
    "later opening ms [range]" "cold - later" "first - later (goal <= 16 ms)"
  for page in "${PAGES[@]}"; do
    read -r c _ _ cn <<<"$(stat r5config click "$page.cold" settled_ms)"
    read -r f flo fhi _ <<<"$(stat r5config click "$page.first" settled_ms)"
    read -r l llo lhi _ <<<"$(stat r5config click "$page.later" settled_ms)"
    dc=$(awk -v a="$c" -v b="$l" 'BEGIN { if (a == "NA" || b == "NA") print "NA"; else printf "%.1f", a - b }')
    df=$(awk -v a="$f" -v b="$l" 'BEGIN { if (a == "NA" || b == "NA") print "NA"; else printf "%.1f", a - b }')
    printf '%-13s %-18s %-26s %-26s %-22s %s\n' "$page" "$c [$cn]" "$f [$flo-$fhi]" "$l [$llo-$lhi]" \
      "$dc: $(verdict "$dc" 16)" "$df: $(verdict "$df" 16)"
  done
  echo "(cold: the run's first click, before the background preparation; the first pass's"
  echo " other pages may have been prepared by then. First openings of the cold page count"
  echo " under cold only.)"
  echo "(an opening runs the scene's opening animation when animations are on; COLOR's live preview"
  echo " is left out of its comparison)"
fi

echo
echo "load average (1, 5, 15 min): before $LOAD_BEFORE, after $LOAD_AFTER; $(nproc) cores"
live=$(grep -c ' status=live ' "$RESULTS" || true)
if (( live > 0 )); then
  echo "$live phase(s) never went quiet and were compared without the pixels that kept changing:" \
    "$(grep ' status=live ' "$RESULTS" | sed -n 's/.* name=\([^ ]*\) phase=\([^ ]*\)\( label=\([^ ]*\)\)\{0,1\} .*live_px=\([0-9]*\).*/\1 \2 \4 (\5 px)/p' | sort | uniq -c | sed 's/^ *//' | paste -sd';' -)"
fi
odd=$(grep -v -e ' status=settled ' -e ' status=live ' -e ' phase=end ' "$RESULTS" || true)
if [[ -n $odd ]]; then
  echo "phases that did not settle or failed:"
  echo "$odd" | sed 's/^/  /'
fi
if grep -q ' ended=signal:9' "$RESULTS"; then
  echo "ended only by SIGKILL (no exit within 3 s of SIGTERM): $(grep ' ended=signal:9' "$RESULTS" | sed -n 's/.* name=\([^ ]*\) .*/\1/p' | sort | uniq -c | sed 's/^ *//' | paste -sd';' -)"
fi
