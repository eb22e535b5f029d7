#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Idempotent.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtmultimedia qml6-module-qttest
  libhidapi-dev libudev-dev libxi-dev libx11-dev
  libxcb-damage0-dev libxcb-xfixes0-dev libxcb-xtest0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth xdotool imagemagick time
  clang libclang-rt-14-dev dpkg-dev lintian
  # The package test: AppStream's validator and systemd-analyze for the user unit.
  appstream systemd
  weston xwayland qt6-wayland
  # Automatic switching: the Wayland client library and scanner, and the compositors and
  # clients its tests run (openbox and xterm, sway and foot, kwin_wayland).
  libwayland-dev openbox xterm wmctrl sway foot kwin-wayland
  # The accessibility test: a D-Bus session, the AT-SPI bus and the Python client.
  dbus-daemon at-spi2-core python3-pyatspi
  # The shell completions' test loads them in zsh and fish (bash is there anyway).
  zsh fish
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
