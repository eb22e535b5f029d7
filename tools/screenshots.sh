#!/usr/bin/env bash
# Screenshots of the program as a user sees it, on the simulated keyboard under Xvfb:
# start, settings panel open, each keyboard page, a macro recording, skin 2, Chinese, and
# 200 % scaling.
#
#   tools/screenshots.sh [path/to/r5config] [output folder]
#
# Each run uses a private copy of the installation (the build's settings stay as they are)
# whose settings file chooses the skin, language and animations. Needs Xvfb, xdotool and
# ImageMagick (import).
set -euo pipefail

BIN=${1:-build/app/r5config}
OUT=${2:-screenshots}
SETTLE=${SETTLE:-7} # seconds for the start-up animation
[[ -x $BIN ]] || { echo "screenshots: no executable at $BIN" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 2; }
done
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
SIM_PID=""
cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null || true
  xvfb_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

# start_display WIDTHxHEIGHT
start_display() {
  stop_app
  xvfb_stop
  xvfb_start "$1x24" "$WORK/display" || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
}

# start_app SKIN LANGUAGE_ENTRY [environment...]: a fresh installation copy, then the program.
start_app() {
  local skin=$1 lang=$2; shift 2
  stop_app
  rm -rf "$WORK/app"
  mkdir -p "$WORK/app"
  cp "$BIN" "$WORK/app/r5config"
  cp -r "$(dirname "$BIN")/modules" "$WORK/app/modules"
  local conf="$WORK/app/modules/setting/apConfig.bin"
  # TEXT_SIZE=1: the settings' LARGER text.
  sed -i -e "s/^1=.*/1=$skin/" -e "s/^4=.*/4=$lang/" -e "s/^7=.*/7=${TEXT_SIZE:-0}/" "$conf"
  # A last argument --simulate-shared chooses the shared simulated keyboard.
  local mode=--simulate
  if [[ ${*: -1} == --simulate-shared ]]; then
    mode=--simulate-shared
    set -- "${@:1:$#-1}"
  fi
  env XDG_RUNTIME_DIR="$WORK" QT_QUICK_BACKEND=software "$@" "$WORK/app/r5config" "$mode" \
    >"$OUT/debug-skin$skin-lang$lang.log" 2>&1 &
  APP_PID=$!
  WIN=""
  for _ in $(seq 200); do
    WIN=$(xdotool search --onlyvisible --name 'R5' 2>/dev/null | head -n1 || true)
    [[ -n $WIN ]] && break
    sleep 0.1
  done
  [[ -n $WIN ]] || { echo "screenshots: no window" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  sleep "$SETTLE"
}

stop_app() {
  if [[ -n $APP_PID ]]; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
  fi
}
stop_sim() {
  if [[ -n $SIM_PID ]]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=""
  fi
}

# start_shared_app SKIN LANGUAGE_ENTRY: as start_app, on the shared simulated keyboard
# (r5sim beside the program), so that r5ctl can change it underneath the window.
start_shared_app() {
  local dir
  dir=$(dirname "$BIN")
  [[ -x $dir/r5sim && -x $dir/r5ctl ]] || { echo "screenshots: no r5sim and r5ctl beside $BIN" >&2; exit 2; }
  stop_app
  stop_sim
  mkdir -p -m 700 "$WORK/run"
  XDG_RUNTIME_DIR="$WORK/run" "$dir/r5sim" >"$OUT/debug-r5sim.log" 2>&1 &
  SIM_PID=$!
  for _ in $(seq 100); do
    XDG_RUNTIME_DIR="$WORK/run" "$dir/r5sim" ctl stats >/dev/null 2>&1 && break
    sleep 0.05
  done
  XDG_RUNTIME_DIR="$WORK/run" start_app "$1" "$2" XDG_RUNTIME_DIR="$WORK/run" --simulate-shared
}
r5ctl_shared() { XDG_RUNTIME_DIR="$WORK/run" "$(dirname "$BIN")/r5ctl" --simulate-shared "$@"; }

# click SCENE_X SCENE_Y [SCALE]: a click at scene coordinates.
click() {
  local s=${3:-1}
  xdotool mousemove $(( X + $1 * s )) $(( Y + $2 * s )) click 1
  # Park the pointer on an empty spot so nothing shows hovered.
  xdotool mousemove $(( X + 850 * s )) $(( Y + 590 * s ))
  sleep 1.5
}

shot() {
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# Scene coordinates of the controls clicked below.
SETTINGS=(23 15)
page() { echo $(( 8 + 75 )) $(( 180 + 18 + 47 * $1 )); }

start_display 1280x800
start_app 1 2
shot 01-start
click "${SETTINGS[@]}"
shot 02-settings
click "${SETTINGS[@]}"
names=(key macro color backlighting)
for i in 0 1 2 3; do
  # shellcheck disable=SC2046
  click $(page "$i")
  shot "0$((3 + i))-page-${names[$i]}"
done
click $(page 4)
shot 34-page-auto
# Keyboard use: Tab from the KEY page's function button to the first key, the focus ring
# in the skin's accent.
xdotool key --delay 150 ctrl+1 Tab Tab Tab Tab Tab; sleep 0.5
shot 35-focus-ring-key
xdotool key --delay 150 Tab; sleep 0.5
shot 36-focus-ring-gaming-mode
click $(page 0)
# Key page with a remapped key: gaming mode on, A made MEDIA > MUTE and applied.
click $(page 0)
for at in "198 408" "245 313" "386 122" "386 166" "386 150" "386 252" "664 123"; do
  # shellcheck disable=SC2086
  click $at
done
shot 15-key-remapped
# Macro page while recording (the RECORDING mark with the lines so far) and after it:
# a and b typed anywhere while recording.
# recording_shot SUFFIX [recorded]: the first macro recorded into from the MACRO page.
recording_shot() {
  click $(page 1)
  click 360 229
  click 743 203
  xdotool key a b; sleep 0.5
  shot "47-macro-recording$1"
  click 769 203
  [[ ${2:-} == recorded ]] && shot 16-macro-recorded
  return 0
}
recording_shot "" recorded

start_app 2 2
shot 07-skin2-start
click $(page 0)
shot 08-skin2-page-key
click $(page 2)
shot 09-skin2-page-color
recording_shot -skin2

start_app 1 0
shot 10-chinese-start
click "${SETTINGS[@]}"
shot 11-chinese-settings
click "${SETTINGS[@]}"
click $(page 0)
shot 12-chinese-page-key
recording_shot -chinese

# Colour page: two effects (NEON, RAINING after key presses), painting a picture, and
# the backlighting page. Drop-down bars at (386, 122) and (549, 122), rows 22 px apart.
start_app 1 2
click $(page 2)
click 386 122; click 386 166                   # EFFECTS
click 549 122; click 549 $(( 144 + 22 * 7 ))   # NEON
shot 15-color-neon
click 549 122; click 549 $(( 144 + 22 * 9 ))   # RAINING
xdotool key g h j k; sleep 0.3
shot 16-color-raining
click 386 122; click 386 144                   # PAINTING
click 549 122; click 549 166                   # USER DEFINE 2
xdotool mousemove $(( X + 200 )) $(( Y + 238 )) mousedown 1 mousemove $(( X + 330 )) $(( Y + 300 ))
sleep 0.3
shot 17-color-painting-drag
xdotool mouseup 1 mousemove $(( X + 850 )) $(( Y + 590 )); sleep 0.5
shot 18-color-painted
click $(page 3)
# Leaving the colour page with the painting not applied asks first; Enter applies.
shot 20-prompt-leave-page
xdotool key Return; sleep 1.5
shot 19-page-backlighting

# The keyboard's state and the scene's prompts, in a skin and a language (SUFFIX names
# them): the start screen connected and unplugged, the notice of a write the unplugged
# keyboard did not take, the confirmations (ALL RESET, a profile's RESET, LOAD over the
# current profile, the colour page's reset), the questions for edits not applied (a
# profile switch, a lighting change the keyboard reported), a refused rename and a tool
# tip. Escape cancels a prompt, Enter takes its default button.
PROFILE_X=955
PROFILE_MENU_X=885 # the profile menu opens left of the bar
profile_y() { echo $(( 205 + 33 * $1 )); }
esc() { xdotool key Escape; sleep 1; }
truth_shots() {
  local sfx=$1 full=${2:-yes}
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  shot "21-start-connected$sfx"
  kill -USR1 "$APP_PID"; sleep 1.5                  # unplugged
  shot "22-start-unplugged$sfx"
  click $PROFILE_X "$(profile_y 3)"                   # a write the keyboard cannot take
  sleep 0.5
  shot "23-notice-not-written$sfx"
  xdotool key Return; sleep 0.5
  kill -USR1 "$APP_PID"; sleep 3                    # plugged in again, rediscovered
  click 365 578                                       # ALL RESET
  shot "24-confirm-all-reset$sfx"
  esc
  xdotool mousemove $(( X + PROFILE_X )) $(( Y + $(profile_y 1) )) click 3; sleep 1.5
  shot "50-profile-menu$sfx"                          # beside the bar, left of it
  click $PROFILE_MENU_X $(( $(profile_y 1) + 38 ))    # RESET of P02
  shot "25-confirm-profile-reset$sfx"
  esc
  click $(page 3)
  shot "53-page-backlighting$sfx"
  click $(page 4)
  shot "52-page-auto$sfx"
  [[ $full == yes ]] || return 0
  xdotool mousemove $(( X + PROFILE_X )) $(( Y + $(profile_y 3) )) click 3; sleep 1.5
  click $PROFILE_MENU_X $(( $(profile_y 3) - 2 ))     # LOAD over the current profile (P04)
  shot "26-confirm-load-current$sfx"
  esc
  click $(page 2)
  click 820 472                                       # the colour page's reset
  shot "27-confirm-color-reset$sfx"
  esc
  click 596 454                                       # speed: an edit not applied
  kill -USR2 "$APP_PID"; sleep 1.5                  # the keyboard changes its lighting
  shot "28-prompt-lighting-changed$sfx"
  xdotool key Return; sleep 1
  click 626 454                                       # another speed: an edit again
  click $PROFILE_X "$(profile_y 1)"                   # switching profile with the edit
  shot "29-prompt-profile-switch$sfx"
  esc
  click $(page 1)                                     # leaving asks: Enter applies
  xdotool key Return; sleep 1.5
  xdotool mousemove $(( X + 330 )) $(( Y + 250 )) click 3; sleep 1.5
  click 455 290                                       # RENAME the second macro...
  xdotool type --delay 50 "Macro. 001"; xdotool key Return; sleep 1   # ...to the first's name
  shot "30-prompt-rename-refused$sfx"
  esc
  xdotool mousemove $(( X + 330 )) $(( Y + 250 )) click 3; sleep 1.5
  click 455 290                                       # RENAME to a name too long for a file
  xdotool type --delay 5 "$(printf 'A very long macro name %.0s' $(seq 12))"; xdotool key Return; sleep 1
  shot "51-prompt-rename-long$sfx"
  esc
  xdotool mousemove $(( X + 977 )) $(( Y + 15 )); sleep 1.2
  shot "31-tooltip-close$sfx"
  xdotool mousemove $(( X + 850 )) $(( Y + 590 ))
}
# Tool tips at the window's edges, in a skin and a language (SUFFIX): the bottom bar's
# ALL RESET and the settings panel's RESET.
tip_shots() {
  local sfx=$1
  xdotool mousemove $(( X + 365 )) $(( Y + 578 )); sleep 1.2
  shot "50-tooltip-all-reset$sfx"
  click "${SETTINGS[@]}"
  xdotool mousemove $(( X + 232 )) $(( Y + 419 )); sleep 1.2
  shot "51-tooltip-settings-reset$sfx"
  click "${SETTINGS[@]}"
}
start_app 1 2
tip_shots ""
start_app 2 2
tip_shots "-skin2"
start_app 1 0
tip_shots "-chinese"
start_app 2 0
tip_shots "-skin2-chinese"

start_app 1 2
truth_shots ""
start_app 2 2
truth_shots "-skin2"
start_app 1 0
truth_shots "-chinese"
start_app 2 0
truth_shots "-skin2-chinese" no
recording_shot -skin2-chinese

# Work not applied where features meet, in a skin and a language (SUFFIX): an edit on the
# KEY page when r5ctl switches the profile (the prompt, then the page with the kept edit
# and where it goes), and the settings panel closed with a choice not applied.
kept_shots() {
  local sfx=$1
  click $(page 0)
  for at in "198 408" "292 344" "386 122" "386 166" "386 150" "386 272"; do
    # shellcheck disable=SC2086
    click $at                                       # X: MEDIA > VOLUME UP, not applied
  done
  r5ctl_shared profile 3; sleep 2
  shot "47-prompt-kept-edits$sfx"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key Return; sleep 1                       # KEEP
  shot "48-kept-edits-note$sfx"
  click "${SETTINGS[@]}"
  click 217 253                                     # LARGER text: a choice not applied
  click "${SETTINGS[@]}"                            # closing the panel asks
  shot "49-prompt-settings-close$sfx"
  xdotool key Return; sleep 1                       # APPLY
}
start_shared_app 1 2
kept_shots ""
start_shared_app 2 2
kept_shots "-skin2"
start_shared_app 1 0
kept_shots "-chinese"
start_shared_app 2 0
kept_shots "-skin2-chinese"

# Per skin and language: the macro page with a recorded macro (its boxes and lines in the
# scene's language), the language list open, and the help inside the window (PATH holds no
# program that could open it).
lang_shots() {
  local sfx=$1
  # shellcheck disable=SC2046
  click $(page 1)
  click 360 229
  click 743 203
  xdotool key a b
  click 769 203
  shot "47-macro-recorded$sfx"
  # shellcheck disable=SC2046
  click $(page 1)
  click "${SETTINGS[@]}"
  click 204 150
  shot "48-settings-language-list$sfx"
  click 204 150
  click "${SETTINGS[@]}"
  xdotool key F1; sleep 1
  shot "49-help-window$sfx"
  xdotool key Escape; sleep 0.5
}
start_app 1 2 PATH=/nonexistent
lang_shots ""
start_app 2 2 PATH=/nonexistent
lang_shots "-skin2"
start_app 1 0 PATH=/nonexistent
lang_shots "-chinese"
start_app 2 0 PATH=/nonexistent
lang_shots "-skin2-chinese"
# The KEY page while gaming mode is off (the note why the menus are dimmed), then with A
# made MEDIA > MUTE (the key's face and the list of remapped keys); SAVE of P01 (the name
# offered, the notice where it went) and LOAD of that file over P01 (the notice of what
# it held), in a skin and a language (SUFFIX). The files go to a home folder of the run's.
io_shots() {
  local sfx=$1
  click $(page 0)
  shot "50-key-gaming-off$sfx"
  for at in "198 408" "245 313" "386 122" "386 166" "386 150" "386 252" "664 123"; do
    # shellcheck disable=SC2086
    click $at
  done
  shot "51-key-remapped-list$sfx"
  xdotool mousemove $(( X + PROFILE_X )) $(( Y + $(profile_y 0) )) click 3; sleep 1.5
  click $PROFILE_MENU_X $(( $(profile_y 0) + 18 ))    # SAVE of P01
  local dialog
  dialog=$(xdotool search --onlyvisible --name 'Save File' 2>/dev/null | head -n1 || true)
  [[ -n $dialog ]] && xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 1
  shot "52-save-dialog-name$sfx"
  xdotool key Return; sleep 1.5
  shot "53-notice-profile-saved$sfx"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key Return; sleep 1
  xdotool mousemove $(( X + PROFILE_X )) $(( Y + $(profile_y 0) )) click 3; sleep 1.5
  click $PROFILE_MENU_X $(( $(profile_y 0) - 2 ))     # LOAD over P01: asked first
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key Return; sleep 1.5
  dialog=$(xdotool search --onlyvisible --name 'Open File' 2>/dev/null | head -n1 || true)
  [[ -n $dialog ]] && xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 20 "$WORK/home/Desktop/P01.pf"; xdotool key Return; sleep 2
  shot "54-notice-profile-loaded$sfx"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key Return; sleep 1
}
# start_home_app SKIN LANGUAGE_ENTRY: as start_app, with an empty home folder and desktop.
start_home_app() {
  rm -rf "$WORK/home"
  mkdir -p "$WORK/home/Desktop"
  start_app "$1" "$2" HOME="$WORK/home"
}
start_home_app 1 2
io_shots ""
start_home_app 2 2
io_shots "-skin2"
start_home_app 1 0
io_shots "-chinese"
start_home_app 2 0
io_shots "-skin2-chinese"

# LARGER text on every page.
TEXT_SIZE=1 start_app 1 2
shot 37-larger-start
for i in 0 1 2 3 4; do
  # shellcheck disable=SC2046
  click $(page "$i")
  shot "$((38 + i))-larger-page-$i"
done
TEXT_SIZE=1 start_app 2 0
click $(page 0)
shot 45-larger-skin2-chinese-page-key

# The AUTO page with rules and WHEN AWAY set, from a rules file of its own: both skins and
# Chinese.
mkdir -p "$WORK/config/r5config"
printf 'steam_app_570 = 3\ncode = 5\ndefault = 1\naway = 10\naway-after = 5\n' >"$WORK/config/r5config/autoswitch.conf"
for run in "1 2 47-page-auto-away" "2 2 48-page-auto-away-skin2" "1 0 49-page-auto-away-chinese"; do
  read -r skin lang name <<<"$run"
  start_app "$skin" "$lang" XDG_CONFIG_HOME="$WORK/config"
  click $(page 4)
  shot "$name"
done

start_display 2200x1400
start_app 1 2 QT_SCALE_FACTOR=2
shot 13-scale200-start
xdotool mousemove $(( X + 365 * 2 )) $(( Y + 578 * 2 )) click 1; sleep 1.5
shot 32-scale200-confirm-all-reset
xdotool key Escape; sleep 1
kill -USR1 "$APP_PID"; sleep 1.5
shot 33-scale200-start-unplugged
kill -USR1 "$APP_PID"; sleep 1.5
click $(page 2) 2
shot 14-scale200-page-color
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key --delay 150 ctrl+1 Tab Tab Tab Tab Tab; sleep 1
shot 46-scale200-focus-ring-key
stop_app

echo "debug output: $OUT/debug-*.log"
grep -HE '\.qml:[0-9]+|QML |Cannot open' "$OUT"/debug-*.log || echo "no QML warnings"
