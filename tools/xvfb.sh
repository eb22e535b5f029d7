# shellcheck shell=bash
# Sourced by the scripts that run the program on a private X server.
#
#   xvfb_start WIDTHxHEIGHTxDEPTH FILE
#
# Starts Xvfb on a display number it picks itself (so parallel runs never collide), waits
# until it accepts connections and exports DISPLAY; XVFB_PID is its process. FILE receives
# the number. Returns 1 when Xvfb ends or names no display.
xvfb_start() {
  local geometry=$1 file=$2 num
  rm -f "$file"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 400); do
    [[ -s $file ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  num=$(tr -dc '0-9' <"$file")
  [[ -n $num ]] || return 1
  export DISPLAY=":$num"
}
