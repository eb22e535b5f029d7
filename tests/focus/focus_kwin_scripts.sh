#!/usr/bin/env bash
# The switcher's copies of its KWin script on a real kwin_wayland: only KWin's own
# connection can report the window in front, a copy left loaded by a switcher killed
# outright is unloaded (and its file removed) by the next one to start, and every stop
# signal the switcher can catch unloads its copy and removes the file.
#
#   focus_kwin_scripts.sh DRIVER
# Exit 77 (skipped) when kwin_wayland is not installed.
set -euo pipefail
driver=$1
here=$(dirname "$0")

if [[ -z ${R5_FOCUS_OWN_BUS:-} ]]; then
  command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed"; exit 77; }
  R5_FOCUS_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=compositors.sh
source "$here/compositors.sh"
focus_setup
start_kwin

rules=$FOCUS_TMP/autoswitch.conf
printf 'termone = 4\ntermtwo = 7\ndefault = 2\n' >"$rules"
kwin_call() { dbus-send --session --print-reply --dest=org.kde.KWin /Scripting "org.kde.kwin.Scripting.$1" "${@:2}"; }
script_loaded() { kwin_call isScriptLoaded string:"$1" | grep -q 'boolean true'; }
script_files() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'r5config-focus-*.js' | sort; }
fail() { echo "$1" >&2; cat "$FOCUS_TMP"/driver-*.out >&2; exit 1; }

DRIVERS=0
start_driver() { # DRIVER_PID, DRIVER_OUT; returns once its script has reported the window in front
  DRIVERS=$((DRIVERS + 1))
  DRIVER_OUT=$FOCUS_TMP/driver-$DRIVERS.out
  "$driver" --rules "$rules" --profile 1 --source kwin </dev/null >"$DRIVER_OUT" 2>&1 &
  DRIVER_PID=$!
  FOCUS_PIDS+=("$DRIVER_PID")
  wait_line "$DRIVER_OUT" '^window '
}
driver_script() { # the file of the one switcher running
  [[ $(script_files | wc -l) -eq 1 ]] || fail "not one script file: $(script_files)"
  script_files
}

# 1. A report from another client of the session bus is refused, and switches nothing.
start_driver
file=$(driver_script)
service=$(sed -n 's/^var SERVICE = "\(.*\)";$/\1/p' "$file")
[[ -n $service ]] || fail "no bus name in $file"
for method in Activated Windows; do
  if answer=$(dbus-send --session --print-reply --dest="$service" /org/r5config/r5config/FocusReport/0 \
      "org.r5config.r5config.FocusReport.$method" \
      string:'{"id":"forged","resourceClass":"termtwo","resourceName":"termtwo","desktopFileName":"","caption":"forged","pid":0}' 2>&1); then
    fail "the switcher took a $method report from another client: $answer"
  fi
  [[ $answer == *AccessDenied* ]] || fail "a forged $method report failed otherwise than refused: $answer"
done
# The answer comes after the call was handled: had it been taken, its line would be there.
! grep -q 'title=forged' "$DRIVER_OUT" || fail "a forged report reached the switcher"
# KWin's own reports still count.
focus_window two
wait_line "$DRIVER_OUT" '^switch 7 '
kwin_unload_focus_script # only the switchers' scripts are counted below
# Its copy is known by this user's id and its process id: the file and the plugin name.
plugin=$(basename "$file" .js)
[[ $plugin == "r5config-focus-$(id -u)-$DRIVER_PID-0" ]] || fail "the script $plugin is not named after the switcher $DRIVER_PID"
script_loaded "$plugin" || fail "KWin has no script $plugin"

# 2. Killed outright, the switcher leaves its copy loaded and its file; the next one to
#    start unloads that copy and removes the file.
kill -KILL "$DRIVER_PID"
wait "$DRIVER_PID" 2>/dev/null || true
[[ $(kwin_script_objects) -eq 1 && -f $file ]] || fail "the killed switcher left no script loaded: nothing to test"
start_driver
[[ $(kwin_script_objects) -eq 1 ]] || fail "KWin has $(kwin_script_objects) scripts loaded, not only the running switcher's"
[[ -e $file ]] && fail "the killed switcher's file $file was left"
script_loaded "$plugin" && fail "the killed switcher's script $plugin is still loaded"
driver_script >/dev/null

# 3. Each stop signal it can catch ends it cleanly: no script loaded, no file left.
for sig in HUP QUIT INT TERM; do
  [[ $sig == HUP ]] || start_driver
  driver_script >/dev/null
  kill -"$sig" "$DRIVER_PID"
  rc=0
  wait "$DRIVER_PID" || rc=$?
  [[ $rc -eq 0 ]] || fail "the switcher ended with $rc on SIG$sig"
  [[ $(kwin_script_objects) -eq 0 ]] || fail "SIG$sig left $(kwin_script_objects) scripts loaded"
  [[ -z $(script_files) ]] || fail "SIG$sig left files: $(script_files)"
done
echo "KWin scripts: reports only from KWin, stale copies unloaded, every stop signal cleans up"
