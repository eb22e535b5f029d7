# Sourced by the end-to-end scripts: a private installation of the program in a temporary
# folder, a private Xvfb, the program started on the simulated keyboard, and its state
# read back through the simulated keyboard's dump.
#
#   e2e_init path/to/r5config   the folder (WORK), the debug log (LOG), clean-up on exit
#   e2e_start                   Xvfb and the program (APP_PID)
#   e2e_window                  waits for the window: WIN, X, Y, WIDTH, HEIGHT
#   keyboard ITEM               one item of the keyboard's state: "v0,v1,..."

fail() { echo "FAIL: $*" >&2; [[ -f ${LOG:-} ]] && sed 's/^/  | /' "$LOG" >&2; exit 1; }

e2e_init() {
  local bin=$1
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
  done
  WORK=$(mktemp -d)
  XVFB_PID=""
  APP_PID=""
  trap e2e_cleanup EXIT
  # The program and a copy of its data, so the build's own files stay untouched.
  cp "$bin" "$WORK/r5config"
  cp -r "$(dirname "$bin")/modules" "$WORK/modules"
  # r5ctl and the shared simulated keyboard, where the build has them beside the program.
  for tool in r5ctl r5sim; do
    [[ -x "$(dirname "$bin")/$tool" ]] && cp "$(dirname "$bin")/$tool" "$WORK/$tool"
  done
  LOG="$WORK/debug.log"
  DUMP="$WORK/keyboard.txt"
  SIM_PID=""
}

e2e_cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null
  [[ -n ${SIM_PID:-} ]] && kill "$SIM_PID" 2>/dev/null
  [[ -n ${WM_PID:-} ]] && kill "$WM_PID" 2>/dev/null
  xvfb_stop
  rm -rf "$WORK"
}

# shellcheck source=../../tools/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"

start_xvfb() {
  xvfb_start 1280x800x24 "$WORK/display" || fail "Xvfb did not start"
}

e2e_start() {
  start_xvfb
  # A folder of its own: $WORK/r5config is the program, not a runtime folder.
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  QT_QUICK_BACKEND=software R5_SIM_DUMP="$DUMP" "$WORK/r5config" --simulate >"$LOG" 2>&1 &
  APP_PID=$!
}

e2e_window() {
  WIN=""
  for _ in $(seq 200); do
    WIN=$(xdotool search --onlyvisible --name 'R5' 2>/dev/null | head -n1)
    [[ -n $WIN ]] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during start-up; $(xvfb_report)"
    sleep 0.1
  done
  [[ -n $WIN ]] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$WIN")" # X, Y, WIDTH, HEIGHT
}

keyboard() {
  rm -f "$DUMP"
  kill -HUP "$APP_PID" 2>/dev/null || return 1
  for _ in $(seq 100); do
    [[ -s $DUMP ]] && break
    sleep 0.05
  done
  sed -n "s/^$1=//p" "$DUMP"
}

# The shared simulated keyboard (r5sim) in the run's own runtime folder, and the window on
# it: r5ctl --simulate-shared then talks to the same keyboard.
#   e2e_start_shared            Xvfb, r5sim (SIM_PID) and the program (APP_PID)
#   sim COMMAND...              tell the shared keyboard something (r5sim ctl)
#   shared_keyboard ITEM        one item of its state, as keyboard does for the private one
#   r5ctl ARGS...               r5ctl on it
e2e_start_shared() {
  start_xvfb
  e2e_launch_shared
}

# A window manager on the display (openbox), running once this returns: WM_PID.
e2e_start_wm() {
  "$1" >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "$1 did not start"
}

# r5sim and the program on the display already there.
e2e_launch_shared() {
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  "$WORK/r5sim" >"$WORK/sim.log" 2>&1 &
  SIM_PID=$!
  for _ in $(seq 100); do
    sim stats >/dev/null 2>&1 && break
    sleep 0.05
  done
  sim stats >/dev/null || fail "the shared simulated keyboard did not start"
  QT_QUICK_BACKEND=software "$WORK/r5config" --simulate-shared >"$LOG" 2>&1 &
  APP_PID=$!
}

sim() { "$WORK/r5sim" ctl "$@"; }

shared_keyboard() {
  rm -f "$DUMP"
  sim dump "$DUMP" >/dev/null || return 1
  sed -n "s/^$1=//p" "$DUMP"
}

r5ctl() { "$WORK/r5ctl" --simulate-shared "$@"; }

# click X Y [SECONDS]: a click at X,Y of the window, the pointer parked off every control
# afterwards, then a pause for the scene (1.2 s unless given).
click() {
  xdotool mousemove $(( X + $1 )) $(( Y + $2 )) click 1
  xdotool mousemove $(( X + 500 )) $(( Y + 590 ))
  sleep "${3:-1.2}"
}
# slice LIST FIRST LAST: elements FIRST..LAST of a comma-separated list.
slice() { echo "$1" | cut -d, -f"$(( $2 + 1 ))-$(( $3 + 1 ))"; }
# expect_shared ITEM FIRST LAST WANT MESSAGE: waits (up to about 10 s) until elements
# FIRST..LAST of the shared keyboard's ITEM read WANT.
expect_shared() {
  local got=""
  for _ in $(seq 50); do
    got=$(slice "$(shared_keyboard "$1")" "$2" "$3")
    [[ $got == "$4" ]] && return 0
    sleep 0.2
  done
  fail "$5: $1[$2..$3] is $got, want $4"
}

# wait_window NAME: the id of a visible window whose title matches NAME (an extended regular
# expression), once one shows (up to 10 s); fails without one.
wait_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# wait_log_grows PATTERN BEFORE [ROUNDS [PAUSE]]: waits until more than BEFORE lines of the
# debug log match PATTERN (100 rounds of 0.1 s unless given); fails when none came.
wait_log_grows() {
  for _ in $(seq "${3:-100}"); do
    (( $(grep -c "$1" "$LOG") > $2 )) && return 0
    sleep "${4:-0.1}"
  done
  return 1
}

# Places in the scene (1000 x 600; X, Y is its corner on the screen), for click.
page() { echo 83 $(( 198 + 47 * $1 )); }                  # function button N (0 = KEY)
profile_button() { echo 955 $(( 204 + 33 * ($1 - 1) )); } # P01 .. P10
# The KEY page at (171, 96): the keyboard model at (1, 68), the two menus above it.
KEY_PAGE=(83 198)
GAMING=(198 408)
KEY_A=(245 313)      # matrix 48
KEY_Z=(260 344)      # matrix 64: keyMatrix elements 128, 129
KEY_X=(292 344)      # matrix 65: elements 130, 131
KEY_B=(389 345)      # matrix 68
MENU_X=386
FIRST_BAR=122
first_row() { echo $MENU_X $(( 144 + 22 * $1 )); }
SECOND_BAR=150
second_row() { echo $MENU_X $(( 172 + 20 * $1 )); }
APPLY=(664 123)
