#!/usr/bin/env bash
# a11y_tree.sh path/to/r5config: the accessibility tree test (a11y_tree.py) on a private
# copy of the installation, a private Xvfb and a private D-Bus session, whose AT-SPI bus
# the session starts on demand. Exits 77 when the AT-SPI client stack is not installed.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1

# pyatspi is Debian's: the system interpreter, whatever python3 comes first on PATH.
PY=/usr/bin/python3
if ! [[ -x $PY ]] || ! "$PY" -c 'import pyatspi' 2>/dev/null \
   || ! [[ -x /usr/libexec/at-spi-bus-launcher ]] || ! command -v dbus-run-session >/dev/null; then
  echo "SKIP: at-spi2-core or python3-pyatspi is missing (tools/deps.sh installs them)"
  exit 77
fi
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

# shellcheck source=../../tools/xvfb.sh
source "$HERE/../../tools/xvfb.sh"
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  xvfb_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
cp "$BIN" "$WORK/r5config"
cp -r "$(dirname "$BIN")/modules" "$WORK/modules"
mkdir -p -m 700 "$WORK/run"

xvfb_start 1280x800x24 "$WORK/display" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

# Nothing of the machine's own desktop: no session bus, no accessibility bus, no home.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$WORK/run HOME=$WORK
dbus-run-session -- "$PY" "$HERE/a11y_tree.py" "$WORK/r5config" 2>&1 \
  | grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
            -e 'SpiRegistry daemon is running'
exit "${PIPESTATUS[0]}"
