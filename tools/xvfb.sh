# shellcheck shell=bash
# Sourced by the scripts that run the program on a private X server.
#
#   xvfb_start WIDTHxHEIGHTxDEPTH FILE
#
# Starts Xvfb on a display number it picks itself (so parallel runs never collide), waits
# until it accepts connections and exports DISPLAY; XVFB_PID is its process. FILE receives
# the number. Returns 1 when Xvfb ends or names no display.
xvfb_start() {
  local geometry=$1 file=$2 num attempt
  # A display another X server of a parallel test took over at the same moment does not
  # answer us: a few tries, each checked with a real connection.
  for attempt in 1 2 3; do
    rm -f "$file"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 400); do
      [[ -s $file ]] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    num=$(tr -dc '0-9' <"$file" 2>/dev/null)
    if [[ -n $num ]] && DISPLAY=":$num" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$num"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  return 1
}
