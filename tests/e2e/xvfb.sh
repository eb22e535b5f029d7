# Sourced by the end-to-end scripts: start_xvfb <folder> starts a private Xvfb on a display
# number it picks itself (so parallel tests never collide) and exports DISPLAY once the
# server accepts connections. Sets XVFB_PID for the caller's clean-up.
start_xvfb() {
  local folder=$1
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 400); do
    [[ -s $folder/display ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  local num
  num=$(tr -dc '0-9' <"$folder/display")
  [[ -n $num ]] || { echo "FAIL: Xvfb did not report its display" >&2; exit 1; }
  export DISPLAY=":$num"
}
