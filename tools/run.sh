#!/usr/bin/env bash
# Installs what building and running need, builds the programs, places the udev rule and
# starts the window: on the keyboard when one is plugged in, otherwise on the simulated
# keyboard; under a virtual display when there is no display.
#
# Root is used for the packages and the udev rule only, through sudo where it is
# installed. The window never runs as root: run as root, the script builds and starts it
# as the user who called sudo, or else as the owner of this folder (su -c tools/run.sh
# from a clone in one's home); when both are root it builds and stops with one line.
#
#   tools/run.sh [--dry-run]   --dry-run: print what it would install, build and start
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_root.sh
source tools/as_root.sh
# What tools/deps.sh tells a user without sudo to run as root.
export R5_SETUP_SCRIPT=tools/run.sh

dry=""
case "${1:-}" in
  --dry-run) dry=1 ;;
  "") ;;
  *) echo "usage: tools/run.sh [--dry-run]" >&2; exit 2 ;;
esac

# Every program the README names: the window, the command-line tool, the shared
# simulated keyboard (the target r5sim_server makes build/app/r5sim).
TARGETS=(r5config r5ctl r5sim_server)

# step LABEL COMMAND...: runs the command, or with --dry-run prints it under its label.
step() {
  local label="$1"; shift
  if [ -n "$dry" ]; then echo "$label: $*"; else "$@"; fi
}

# as_user_prefix USER: sets AS_USER to the prefix that runs a command as USER with the
# session's environment (sudo passes DISPLAY and XAUTHORITY on, not the runtime folder or
# the session bus). Empty when USER is the one running this script.
as_user_prefix() {
  AS_USER=()
  if [ "$1" = "$(id -un)" ]; then return 0; fi
  local uid home
  uid="$(id -u "$1")"
  home="$(getent passwd "$1" | cut -d: -f6)"
  AS_USER=(runuser -u "$1" -- env)
  local runtime="/run/user/$uid"
  if [ ! -d "$runtime" ]; then AS_USER+=(-u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS); fi
  AS_USER+=(HOME="$home" USER="$1" LOGNAME="$1")
  if [ -d "$runtime" ]; then
    AS_USER+=(XDG_RUNTIME_DIR="$runtime")
    if [ -S "$runtime/bus" ]; then AS_USER+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"); fi
  fi
}

# Who builds (the owner of the folder, so the build stays theirs) and who sees the window.
builder="$(id -un)"
viewer="$builder"
if [ "$(id -u)" -eq 0 ]; then
  builder="$(stat -c %U .)"
  if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    viewer="$SUDO_USER"
  else
    viewer="$builder"
  fi
fi

if [ -n "$dry" ]; then tools/deps.sh --run --dry-run; else tools/deps.sh --run; fi

as_user_prefix "$builder"
# A build folder made earlier (by tools/test.sh, say) keeps its options; a new one leaves
# out the tests.
if [ ! -f build/CMakeCache.txt ]; then
  step configure "${AS_USER[@]}" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR5_BUILD_TESTS=OFF
fi
step build "${AS_USER[@]}" cmake --build build -j"$(nproc)" --target "${TARGETS[@]}"

if [ -n "$dry" ]; then
  tools/install-udev-rule.sh --dry-run || true
else
  tools/install-udev-rule.sh || echo "Could not place the udev rule; see README (Access without root)."
fi

if [ "$viewer" = root ]; then
  echo "Built build/app/r5config, r5ctl and r5sim. The window does not run as root: start build/app/r5config as your own user (--simulate without a keyboard)." >&2
  exit 1
fi
as_user_prefix "$viewer"
args=()
if ! grep -qsi 'HID_ID=0003:000004D9:0000A1CD' /sys/class/hidraw/*/device/uevent; then
  echo "No R5 keyboard found: starting on the simulated keyboard."
  args+=(--simulate)
fi
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb."
  display=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
if [ -n "$dry" ]; then
  step start "${AS_USER[@]}" "${display[@]}" build/app/r5config "${args[@]}"
  exit 0
fi
exec "${AS_USER[@]}" "${display[@]}" build/app/r5config "${args[@]}"
