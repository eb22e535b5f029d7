# shellcheck shell=bash
# Sourced by the focus tests and the focus benchmark: private, headless desktops with two
# windows of different applications (and the configurator's own), and helpers to move focus
# between them. Nothing here touches a display or bus of the machine.
#
#   focus_setup                     temporary folder $FOCUS_TMP, cleaned up with every process
#                                   started through focus_spawn at exit
#   start_x11 | start_sway | start_kwin
#                                   the desktop; sets FOCUS_NAME_ONE/TWO/SELF (the names the
#                                   rules use), FOCUS_FIELD (how the window line shows them)
#   focus_window one|two|self       moves focus there (the moment the command is issued is
#                                   what the benchmark measures from)
#   wait_line FILE REGEX [SECONDS]  until a line matches; fails with the file shown otherwise

FOCUS_PIDS=()
focus_setup() {
  FOCUS_TMP=$(mktemp -d /tmp/r5focus.XXXXXX)
  trap focus_cleanup EXIT
}

focus_spawn() { # focus_spawn VAR command...: runs it in the background, records its pid
  local var=$1; shift
  "$@" &
  printf -v "$var" '%s' "$!"
  FOCUS_PIDS+=("$!")
}

focus_cleanup() {
  local pid i
  for ((i = ${#FOCUS_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${FOCUS_PIDS[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${FOCUS_PIDS[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [[ -n ${FOCUS_TMP:-} ]] && rm -rf "$FOCUS_TMP"
}

wait_line() {
  local file=$1 regex=$2 seconds=${3:-20}
  local rounds=$((seconds * 20)) i
  for ((i = 0; i < rounds; i++)); do
    grep -Eq -- "$regex" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "no line matching '$regex' in $file after ${seconds}s:" >&2
  cat "$file" >&2
  return 1
}

wait_for() { # wait_for SECONDS command...: until the command succeeds
  local seconds=$1 i; shift
  for ((i = 0; i < seconds * 20; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "gave up waiting for: $*" >&2
  return 1
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
x11_managed() { xprop -id "$1" _NET_WM_DESKTOP | grep -q ' = '; }
x11_active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# --- X11: Xvfb + openbox, xterm windows of classes AppOne, AppTwo and r5config ---
start_x11() {
  # shellcheck source=../../tools/xvfb.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"
  unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
  export XDG_SESSION_TYPE=x11
  xvfb_start 1024x768x24 "$FOCUS_TMP/display" || { echo "Xvfb did not start" >&2; return 1; }
  FOCUS_PIDS+=("$XVFB_PID")
  focus_spawn OPENBOX_PID openbox --sm-disable >>"$FOCUS_TMP/clients.log" 2>&1
  wait_for 20 wm_running
  local cls
  for cls in AppOne AppTwo r5config; do
    focus_spawn _ xterm -class "$cls" -title "window of $cls" -e sleep 100000 >>"$FOCUS_TMP/clients.log" 2>&1
  done
  wait_for 20 xdotool search --class AppOne
  wait_for 20 xdotool search --class AppTwo
  wait_for 20 xdotool search --class r5config
  X11_ONE=$(xdotool search --class AppOne | head -1)
  X11_TWO=$(xdotool search --class AppTwo | head -1)
  X11_SELF=$(xdotool search --class r5config | head -1)
  # Found is not yet managed: openbox focuses each window it takes on, so a test that
  # starts before the last one is managed sees focus changes it did not make.
  local w
  for w in "$X11_ONE" "$X11_TWO" "$X11_SELF"; do wait_for 20 x11_managed "$w"; done
  FOCUS_NAME_ONE=AppOne FOCUS_NAME_TWO=AppTwo FOCUS_KIND=x11
  FOCUS_FIELD_ONE="class=AppOne exe=xterm" FOCUS_FIELD_TWO="class=AppTwo" FOCUS_FIELD_SELF="class=r5config"
}

# --- sway 1.7, headless, run by an unprivileged user; foot windows with app ids ---
start_sway() {
  local user=r5focus
  id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  chmod 0711 "$FOCUS_TMP"
  SWAY_RUN=$FOCUS_TMP/run
  mkdir -m 0700 "$SWAY_RUN"
  chown "$user:" "$SWAY_RUN"
  printf 'output HEADLESS-1 resolution 1024x768\nfocus_follows_mouse no\nxwayland disable\n' >"$FOCUS_TMP/sway.conf"
  chmod 0644 "$FOCUS_TMP/sway.conf"
  focus_spawn SWAY_PID setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -i HOME="$SWAY_RUN" PATH="$PATH" XDG_RUNTIME_DIR="$SWAY_RUN" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$FOCUS_TMP/sway.conf" >"$FOCUS_TMP/sway.log" 2>&1
  wait_for 30 bash -c "ls '$SWAY_RUN'/wayland-* '$SWAY_RUN'/sway-ipc.*.sock" || return 1
  export XDG_RUNTIME_DIR=$SWAY_RUN XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
  WAYLAND_DISPLAY=$(basename "$(ls "$SWAY_RUN"/wayland-? | head -1)")
  SWAYSOCK=$(ls "$SWAY_RUN"/sway-ipc.*.sock | head -1)
  export WAYLAND_DISPLAY SWAYSOCK
  unset DISPLAY
  # The configurator's window has its desktop entry's reverse-DNS name as app id.
  local id
  for id in one two org.r5config.r5config; do
    focus_spawn _ foot --app-id "$id" --title "window of $id" sleep 100000 >>"$FOCUS_TMP/clients.log" 2>&1
  done
  for id in one two org.r5config.r5config; do
    wait_for 20 bash -c "swaymsg -t get_tree | grep -q '\"app_id\": \"$id\"'" || return 1
  done
  FOCUS_NAME_ONE=one FOCUS_NAME_TWO=two FOCUS_KIND=wlroots
  FOCUS_FIELD_ONE="app=one " FOCUS_FIELD_TWO="app=two " FOCUS_FIELD_SELF="app=org.r5config.r5config "
}

# --- KDE: kwin_wayland --virtual on this script's own session bus; weston-terminal
#     windows, told apart by their program names (copies named termone, termtwo, r5config)
start_kwin() {
  KWIN_BIN=$(command -v kwin_wayland) || return 77
  mkdir -p "$FOCUS_TMP/bin" "$FOCUS_TMP/run"
  chmod 0700 "$FOCUS_TMP/run"
  # The packaged binary carries a file capability that containers refuse; KWin's platform
  # plugin wants the program to be called kwin_wayland.
  cp "$KWIN_BIN" "$FOCUS_TMP/bin/kwin_wayland"
  local t
  for t in termone termtwo r5config; do cp "$(command -v weston-terminal)" "$FOCUS_TMP/bin/$t"; done
  export XDG_RUNTIME_DIR=$FOCUS_TMP/run XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
  export WAYLAND_DISPLAY=r5kwin
  unset DISPLAY QT_QPA_PLATFORM
  focus_spawn KWIN_PID "$FOCUS_TMP/bin/kwin_wayland" --virtual --socket "$WAYLAND_DISPLAY" \
    --width 1024 --height 768 --no-lockscreen --no-global-shortcuts >"$FOCUS_TMP/kwin.log" 2>&1
  wait_for 60 dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.freedesktop.DBus.Peer.Ping || return 1
  wait_for 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || return 1
  for t in termone termtwo r5config; do
    focus_spawn _ "$FOCUS_TMP/bin/$t" >/dev/null 2>&1
  done
  for t in termone termtwo r5config; do wait_for 30 kwin_has_window "$t" || return 1; done
  FOCUS_NAME_ONE=termone FOCUS_NAME_TWO=termtwo FOCUS_KIND=kwin
  FOCUS_FIELD_ONE="exe=termone " FOCUS_FIELD_TWO="exe=termtwo " FOCUS_FIELD_SELF="exe=r5config "
}

KWIN_SCRIPTS=0
KWIN_FOCUS_SCRIPT=
# Unloads the script of the last focus_window, once it has run.
kwin_unload_focus_script() {
  [[ -n $KWIN_FOCUS_SCRIPT ]] || return 0
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    string:"$KWIN_FOCUS_SCRIPT" >/dev/null 2>&1 || true
  KWIN_FOCUS_SCRIPT=
}
kwin_run_script() { # kwin_run_script JS: loads, runs and unloads a one-off KWin script
  local file=$FOCUS_TMP/oneoff-$KWIN_SCRIPTS.js name=r5focus-test-$KWIN_SCRIPTS
  KWIN_SCRIPTS=$((KWIN_SCRIPTS + 1))
  printf '%s\n' "$1" >"$file"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    string:"$file" string:"$name" >/dev/null &&
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
  local rc=$?
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
    string:"$name" >/dev/null 2>&1
  return $rc
}

kwin_script_objects() { # how many scripts KWin has loaded: 5.27 puts each at /N, 6 at /Scripting/ScriptN
  { dbus-send --session --print-reply --dest=org.kde.KWin / org.freedesktop.DBus.Introspectable.Introspect
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.freedesktop.DBus.Introspectable.Introspect
  } 2>/dev/null | grep -Ec 'node name="(Script)?[0-9]+"' || true
}

KWIN_FIND='var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
function find(name) { for (var i = 0; i < all.length; ++i) if (all[i].resourceName == name) return all[i]; return null; }'

kwin_has_window() { # the answer comes back as a D-Bus call the test cannot receive, so it
  # is written to KWin's log
  local marker="r5focus-has-$1-$RANDOM"
  kwin_run_script "$KWIN_FIND
if (find('$1')) print('$marker');" || return 1
  sleep 0.1
  grep -q "$marker" "$FOCUS_TMP/kwin.log"
}

# focus_window one|two|self: FOCUS_T0 is the time (microseconds) just before the command
# that moves focus is issued, FOCUS_T1 when it has returned.
focus_window() {
  local name
  case $FOCUS_KIND:$1 in
    x11:*)
      local w=$X11_ONE
      [[ $1 == two ]] && w=$X11_TWO
      [[ $1 == self ]] && w=$X11_SELF
      FOCUS_T0=${EPOCHREALTIME/./}
      xdotool windowactivate "$w"
      FOCUS_T1=${EPOCHREALTIME/./}
      wait_for 10 x11_active_is "$w" ;;
    wlroots:*)
      name=${1/self/org.r5config.r5config}
      FOCUS_T0=${EPOCHREALTIME/./}
      swaymsg -q "[app_id=$name] focus"
      FOCUS_T1=${EPOCHREALTIME/./} ;;
    kwin:*)
      name=${1/one/termone}; name=${name/two/termtwo}; name=${name/self/r5config}
      # Loaded first, so the moment measured is KWin's start call that runs it.
      local file=$FOCUS_TMP/focus-$KWIN_SCRIPTS.js plugin=r5focus-focus-$KWIN_SCRIPTS
      KWIN_SCRIPTS=$((KWIN_SCRIPTS + 1))
      printf '%s\n' "$KWIN_FIND
var w = find('$name');
if ('activeWindow' in workspace) workspace.activeWindow = w; else workspace.activeClient = w;" >"$file"
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        string:"$file" string:"$plugin" >/dev/null || return 1
      FOCUS_T0=${EPOCHREALTIME/./}
      dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
      FOCUS_T1=${EPOCHREALTIME/./}
      # start() only asks KWin to run it: unloaded at once, a busy KWin may drop it unrun.
      # The previous one goes now, the last one with kwin_unload_focus_script.
      kwin_unload_focus_script
      KWIN_FOCUS_SCRIPT=$plugin ;;
  esac
}
