#!/usr/bin/env bash
# Places the udev rule that lets the logged-in user reach the keyboard without root.
#   tools/install-udev-rule.sh [--dry-run]   --dry-run: say what it would do, do nothing
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_root.sh
source tools/as_root.sh
rule=packaging/60-r5-keyboard.rules
dest=/etc/udev/rules.d/60-r5-keyboard.rules
dry=""
if [ "${1:-}" = --dry-run ]; then dry=1; fi
if cmp -s "$rule" "$dest"; then
  if [ -n "$dry" ]; then echo "udev rule: in place"; fi
  exit 0
fi
if ! as_root_prefix; then
  echo "Placing the udev rule needs root, and sudo is not installed: run  su -c 'tools/install-udev-rule.sh'  in $PWD" >&2
  exit 1
fi
if [ -n "$dry" ]; then
  echo "udev rule: ${AS_ROOT[*]}${AS_ROOT[*]:+ }install -D -m 644 $rule $dest"
  exit 0
fi
"${AS_ROOT[@]}" install -D -m 644 "$rule" "$dest"
if command -v udevadm >/dev/null && [ -d /run/udev ]; then
  "${AS_ROOT[@]}" udevadm control --reload-rules || true
  "${AS_ROOT[@]}" udevadm trigger --subsystem-match=hidraw || true
fi
echo "Placed $dest"
