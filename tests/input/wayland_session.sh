#!/usr/bin/env bash
# End to end under a real Wayland compositor: runs the program (simulated keyboard) as a
# native Wayland client of a headless weston that also offers Xwayland, and checks from
# its debug output that its window is shown and which input capture it chose. Xwayland
# sees only input aimed at X programs, so the capture must not use it; with no readable
# input device it must use the program's own windows and say so exactly once.
#
# Usage: wayland_session.sh <r5config> [sanitizers]. Exits 77 (skipped) with a message
# when the compositor or the Qt Wayland platform cannot be had here.
set -u

program="$1"
sanitizers="${2:-}"

skip() {
  echo "SKIP: $*"
  exit 77
}

fail() {
  echo "FAIL: $*"
  echo "--- program output ---"
  cat "$work/program.log" 2>/dev/null
  echo "--- compositor log (tail) ---"
  tail -n 20 "$work/weston.log" 2>/dev/null
  exit 1
}

# ThreadSanitizer knows nothing of the compositor client library's threads.
[[ "$sanitizers" == *thread* ]] && skip "not run under ThreadSanitizer"
command -v weston >/dev/null || skip "weston is not installed (tools/deps.sh installs it)"
command -v Xwayland >/dev/null || skip "Xwayland is not installed"
plugins="$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "the Qt Wayland platform (qt6-wayland) is missing"

work="$(mktemp -d)"
weston_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xwayland puts its socket there; X servers usually make the folder, weston does not.
if [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix 2>/dev/null && chmod 1777 /tmp/.X11-unix 2>/dev/null
fi

socket="r5-wayland-$$"
weston --backend=headless-backend.so --xwayland --socket="$socket" --idle-time=0 \
  --width=1280 --height=800 >"$work/weston.log" 2>&1 &
weston_pid=$!

# Up to 15 s for the compositor's socket and its X display.
x_display=""
for _ in $(seq 150); do
  kill -0 "$weston_pid" 2>/dev/null || break
  x_display="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)"
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$x_display" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || skip "weston did not start: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"
[ -n "$x_display" ] || skip "weston started no Xwayland: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"

# With a readable keyboard or mouse node the devices may be read instead; Xwayland never.
readable_devices=0
for node in /dev/input/event*; do
  [ -r "$node" ] && readable_devices=1
done

# The headless compositor has no seat, and Qt 6.4's Wayland text-input context then
# crashes on the scene's first text field (a null input device): no input method here.
env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME \
  WAYLAND_DISPLAY="$socket" DISPLAY="$x_display" XDG_SESSION_TYPE=wayland \
  QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software QT_IM_MODULE=none \
  QT_LOGGING_RULES="r5.input.debug=true;qt.qpa.wayland.debug=true;qt.qpa.wayland.backingstore.debug=true" \
  "$program" --simulate >"$work/program.log" 2>&1 &
program_pid=$!

# Up to 30 s for the window's first frame: the compositor configured the top-level
# surface and the program attached a painted buffer to it.
shown=0
for _ in $(seq 300); do
  kill -0 "$program_pid" 2>/dev/null || break
  if grep -q "xdg_toplevel.configure" "$work/program.log" && grep -q "handleUpdate" "$work/program.log"; then
    shown=1
    break
  fi
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
[ "$shown" = 1 ] || fail "no window frame within 30 s"
grep -q "Successfully loaded Qt platform plugin \"wayland\"\|qt.qpa.wayland: Using the 'xdg-shell' shell integration" \
  "$work/program.log" || fail "the program did not run as a Wayland client"

# The capture is installed before the window is shown.
source_line="$(grep -o "Input capture source: [a-zA-Z0-9]*" "$work/program.log")"
[ -n "$source_line" ] || fail "the capture did not say which source it chose"
[ "$(echo "$source_line" | wc -l)" = 1 ] || fail "the capture was installed more than once: $source_line"
notice="Wayland session without a readable input device"
notices="$(grep -c "$notice" "$work/program.log")"
case "$source_line" in
  *": window")
    [ "$notices" = 1 ] || fail "the limit of the capture was reported $notices times, not once" ;;
  *": evdev")
    [ "$readable_devices" = 1 ] || fail "evdev chosen without a readable input device"
    [ "$notices" = 0 ] || fail "the window-only notice came although devices are read" ;;
  *) fail "wrong capture source under Wayland: $source_line" ;;
esac

echo "PASS: window shown under weston ($socket, Xwayland $x_display); $source_line"
exit 0
