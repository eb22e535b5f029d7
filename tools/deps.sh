#!/usr/bin/env bash
# Installs on Debian 12 what building and running the programs need (--run, what
# tools/run.sh uses), or that and what the test suite needs (the default, tools/test.sh).
# Idempotent: only missing packages are installed, and only then is root needed.
#
#   tools/deps.sh [--run] [--print | --dry-run]
#     --print    print the packages of the chosen set, one a line, and stop
#     --dry-run  say what is missing and the command that would install it; install nothing
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/as_root.sh
source tools/as_root.sh

# Building and running r5config, r5ctl and r5sim, on X11, on Wayland and under Xvfb.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-wayland
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtmultimedia
  libhidapi-dev libudev-dev libxi-dev libx11-dev libwayland-dev
  # The switcher's away profile on X11: the screen saver and the idle time.
  libxcb-screensaver0-dev libxcb-sync-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-wqy-microhei fonts-dejavu-core
  # Qt's own texts (file dialogs, standard buttons) in the chosen language.
  qt6-translations-l10n
  xvfb xauth
)
# What only the tests, benchmarks, fuzzers and screenshots use.
TEST_PACKAGES=(
  qml6-module-qttest
  libxcb-damage0-dev libxcb-xfixes0-dev libxcb-xtest0-dev
  xdotool imagemagick time
  clang libclang-rt-14-dev dpkg-dev lintian
  # The package test: AppStream's validator and systemd-analyze for the user unit.
  appstream systemd
  weston xwayland
  # Automatic switching: the compositors and clients its tests run (openbox and xterm,
  # sway and foot, kwin_wayland).
  openbox xterm wmctrl sway foot kwin-wayland
  # The GNOME Shell extensions run in gjs, with a stand-in for the shell around them.
  gjs
  # Its away profile: xset turns the X screen saver on and off.
  x11-xserver-utils
  # The accessibility test: a D-Bus session, the AT-SPI bus and the Python client.
  dbus-daemon at-spi2-core python3-pyatspi
  # The shell completions' test loads them in zsh and fish (bash is there anyway).
  zsh fish
)

set_name=all
mode=install
for arg in "$@"; do
  case "$arg" in
    --run) set_name=run ;;
    --print) mode=print ;;
    --dry-run) mode=dry-run ;;
    *) echo "usage: tools/deps.sh [--run] [--print | --dry-run]" >&2; exit 2 ;;
  esac
done
packages=("${RUN_PACKAGES[@]}")
if [ "$set_name" = all ]; then packages+=("${TEST_PACKAGES[@]}"); fi
if [ "$mode" = print ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
  if [ "$mode" = dry-run ]; then echo "install: nothing missing"; fi
  exit 0
fi
if ! as_root_prefix; then
  # The script that called this one (tools/run.sh, tools/test.sh), to run again as root.
  again="${R5_SETUP_SCRIPT:-tools/deps.sh${*:+ $*}}"
  echo "Installing ${#missing[@]} missing packages needs root, and sudo is not installed: run  su -c '$again'  in $PWD" >&2
  exit 1
fi
if [ "$mode" = dry-run ]; then
  echo "install: ${AS_ROOT[*]}${AS_ROOT[*]:+ }apt-get install ${missing[*]}"
  exit 0
fi
echo "Installing: ${missing[*]}"
"${AS_ROOT[@]}" apt-get update -qq
"${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
