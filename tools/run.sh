#!/usr/bin/env bash
# Installs what is needed, builds, places the udev rule and starts the program: on the
# keyboard when one is plugged in, otherwise on the simulated keyboard; under a virtual
# display when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target r5config
tools/install-udev-rule.sh || echo "Could not place the udev rule; see README (Access without root)."

args=()
if ! grep -qsi 'HID_ID=0003:000004D9:0000A1CD' /sys/class/hidraw/*/device/uevent; then
  echo "No R5 keyboard found: starting on the simulated keyboard."
  args+=(--simulate)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/app/r5config "${args[@]}"
fi
exec build/app/r5config "${args[@]}"
