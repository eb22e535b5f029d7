# shellcheck shell=bash
# Sourced by the ping benchmark and the end-to-end test of a hung keyboard, after
# tests/e2e/lib.sh has started the window on the shared simulated keyboard (WORK, APP_PID,
# X, Y, XDG_RUNTIME_DIR). PROBE is ping_probe.
#
#   ping_during SECONDS LABEL COMMAND...
#       pings the window every 20 ms from just before COMMAND until SECONDS after it began,
#       prints one line of figures and sets PING_WORST, PING_MEDIAN, PING_SENT,
#       PING_UNANSWERED, PING_OVER (answers later than 100 ms) and PING_STATUS (the
#       probe's exit status: 2 when it found no window that answers)
#   click_profile N     clicks PN on the profile bar; sets SEEN_MS: when the window told
#                       the other programs that PN is current (-1: not within 5 s)
#   notice_profile N    tells the window that another program made PN current, as r5ctl
#                       does after a switch; sets SEEN_MS: when the profile bar showed PN
#                       (the window's log tells) (-1: not within 5 s)
#   profile_notice      the profile of the last notice, from 1, and who sent it: "N PID"
# shellcheck disable=SC2034 # PING_*, SEEN_MS: what the callers read

ping_during() {
  local seconds=$1 label=$2 out probe line
  shift 2
  out=$(mktemp "$WORK/ping.XXXXXX")
  "${PROBE:?ping_lib: PROBE is not set}" --pid "$APP_PID" --for-ms $(( seconds * 1000 )) --over-ms 100 >"$out" 2>&1 &
  probe=$!
  for _ in $(seq 400); do
    grep -q '^ping-probe ready' "$out" && break
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.05
  done
  if grep -q '^ping-probe ready' "$out"; then
    "$@"
  fi
  wait "$probe"
  PING_STATUS=$?
  line=$(grep '^ping-probe sent=' "$out" || true)
  PING_SENT=$(sed -n 's/.* \?sent=\([0-9]*\).*/\1/p' <<<"$line")
  PING_UNANSWERED=$(sed -n 's/.*unanswered=\([0-9]*\).*/\1/p' <<<"$line")
  PING_WORST=$(sed -n 's/.*worst_ms=\([0-9.]*\).*/\1/p' <<<"$line")
  PING_MEDIAN=$(sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p' <<<"$line")
  PING_OVER=$(sed -n 's/.* over=\([0-9]*\).*/\1/p' <<<"$line")
  if [[ -z $line ]]; then
    printf '%-46s no figures: %s\n' "$label" "$(tr '\n' ' ' <"$out")"
    PING_STATUS=2
    return 0
  fi
  printf '%-46s worst %7s ms  median %5s ms  over 100 ms %3s  unanswered %s of %s\n' \
    "$label" "$PING_WORST" "$PING_MEDIAN" "$PING_OVER" "$PING_UNANSWERED" "$PING_SENT"
}

# The bar lies at (1000 - 73 - 8, 95) in the window, its buttons from (12, 97), 33 px apart.
click_profile() {
  local n=$1 start
  start=$(date +%s%N)
  xdotool mousemove $(( X + 1000 - 73 - 8 + 12 + 24 )) $(( Y + 95 + 97 + 33 * (n - 1) + 13 )) click 1
  SEEN_MS=-1
  for _ in $(seq 500); do
    if [[ $(profile_notice) == "$n $APP_PID" ]]; then
      SEEN_MS=$(( ($(date +%s%N) - start) / 1000000 ))
      break
    fi
    sleep 0.01
  done
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
}

notice_profile() {
  local folder=$XDG_RUNTIME_DIR/r5config label before start
  label=$(printf 'P%02d' "$1")
  before=$(grep -c "profile bar: $label" "$LOG")
  start=$(date +%s%N)
  printf 'profile=%d\npid=%d\nstamp=%s\n' $(( $1 - 1 )) $$ "$(date +%s%N)" >"$folder/keyboard-profile.new"
  mv -f "$folder/keyboard-profile.new" "$folder/keyboard-profile"
  SEEN_MS=-1
  for _ in $(seq 500); do
    if (( $(grep -c "profile bar: $label" "$LOG") > before )); then
      SEEN_MS=$(( ($(date +%s%N) - start) / 1000000 ))
      break
    fi
    sleep 0.01
  done
}

profile_notice() {
  local file=$XDG_RUNTIME_DIR/r5config/keyboard-profile profile pid
  profile=$(sed -n 's/^profile=//p' "$file" 2>/dev/null)
  pid=$(sed -n 's/^pid=//p' "$file" 2>/dev/null)
  [[ -n $profile ]] && echo "$(( profile + 1 )) $pid"
}
