#!/usr/bin/env bash
# Places the udev rule that lets the logged-in user reach the keyboard without root.
set -euo pipefail
rule="$(dirname "$0")/../packaging/60-r5-keyboard.rules"
dest=/etc/udev/rules.d/60-r5-keyboard.rules
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if cmp -s "$rule" "$dest"; then exit 0; fi
$SUDO install -D -m 644 "$rule" "$dest"
if command -v udevadm >/dev/null && [ -d /run/udev ]; then
  $SUDO udevadm control --reload-rules || true
  $SUDO udevadm trigger --subsystem-match=hidraw || true
fi
echo "Placed $dest"
