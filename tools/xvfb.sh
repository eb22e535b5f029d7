# shellcheck shell=bash
# Sourced by the scripts that run the program on a private X server. Safe under set -e.
#
#   xvfb_start WIDTHxHEIGHTxDEPTH FILE
#
# Starts Xvfb on a display number it picks itself (so parallel runs never collide), waits
# until it accepts connections and exports DISPLAY; XVFB_PID is its process. FILE receives
# the number, FILE.log the server's own messages. Returns 1 when Xvfb ends or names no
# display.
xvfb_start() {
  local geometry=$1 file=$2 num attempt
  # A display another X server of a parallel test took over at the same moment does not
  # answer us: a few tries, each checked with a real connection.
  for attempt in 1 2 3; do
    rm -f "$file"
    XVFB_LOG=$file.log
    # -noreset: the check below is the first client; a server that resets when it leaves
    # refuses a client that connects meanwhile.
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$file" >"$XVFB_LOG" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 400); do
      [[ -s $file ]] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    num=$(tr -dc '0-9' 2>/dev/null <"$file" || true)
    if [[ -n $num ]] && DISPLAY=":$num" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$num"
      return 0
    fi
    xvfb_stop
  done
  return 1
}

#   xvfb_stop
#
# Ends the Xvfb of xvfb_start and waits until it has gone (at most 5 s, then kills it), so
# that a run started right after ours never meets a server that is still shutting down on
# the display number it is given.
xvfb_stop() {
  [[ -n ${XVFB_PID:-} ]] || return 0
  local pid=$XVFB_PID state
  XVFB_PID=""
  kill "$pid" 2>/dev/null || return 0
  # Our child: once it has ended it is gone or a zombie until waited for.
  for _ in $(seq 100); do
    read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" || break
    [[ $state == Z ]] && break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

#   xvfb_report
#
# What became of the server, for a test's failure message.
xvfb_report() {
  if [[ -n ${XVFB_PID:-} ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "Xvfb ($XVFB_PID) on ${DISPLAY:-?} is running"
  else
    echo "Xvfb (${XVFB_PID:-none}) on ${DISPLAY:-?} has ended"
  fi
  { ss -xl 2>/dev/null | grep -F "X11-unix/X${DISPLAY#:} " | awk '{ print "  listening: " $5 }'; } || true
  if [[ -s ${XVFB_LOG:-} ]]; then sed 's/^/  Xvfb: /' "$XVFB_LOG"; fi
}
