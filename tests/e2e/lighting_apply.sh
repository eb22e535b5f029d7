#!/usr/bin/env bash
# A user opens the COLOR page, recolours swatch 1 on the colour bar, chooses EFFECTS >
# NEON at the fastest speed and clicks apply; then chooses PAINTING > USER DEFINE 2,
# paints three keys with a drag rectangle and applies again. Checks on the simulated
# keyboard: the LED record (effect, brightness, speed, direction, colour, and bl0/bl1
# kept), the palette as the profile recorded it, the painted picture sent as four planes
# to picture slot 1 and no other picture sent; and no QML warning on the debug output.
#
#   lighting_apply.sh path/to/r5config
set -uo pipefail

BIN=${1:?usage: $0 path/to/r5config}
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

e2e_init "$BIN"
e2e_start

# Element i (0-based) of a comma list (slice, from lib.sh, gives several).
element() { echo "$1" | cut -d, -f"$(( $2 + 1 ))"; }

e2e_window

# Scene coordinates: the page frame at (171, 96); the colour page's controls inside it.
PAGE_X=171
PAGE_Y=96
at() { echo $(( PAGE_X + $1 )) $(( PAGE_Y + $2 )); }
# Drop-down rows: the bar is 23 px high, row i lies 22 px apart below it.
row() { echo $(( PAGE_X + $1 + 75 )) $(( PAGE_Y + $2 + 22 + 22 * $3 + 11 )); }
KIND=(140 15)
EFFECT=(303 15)

sleep "${SETTLE:-6}"                       # start-up animation
BEFORE_LED=$(keyboard ledType)
[[ -n $BEFORE_LED ]] || fail "no state dump from the simulated keyboard"
BEFORE_PALETTE=$(keyboard palette)

# shellcheck disable=SC2046
click 83 $(( 180 + 18 + 47 * 2 )) 2       # function menu: COLOR
# The keyboard starts on STATIC, whose colour can be edited (NEON's cannot).
click $(at $(( 140 + 9 )) $(( 334 + 15 )))    # swatch 1
click $(at $(( 140 + 2 + 40 )) $(( 385 + 8 )))  # colour bar, 40 px in
click $(at $(( KIND[0] + 75 )) 26)         # first menu
click $(row "${KIND[@]}" 1)                # EFFECTS
click $(at $(( EFFECT[0] + 75 )) 26) 1.5   # second menu
click $(row "${EFFECT[@]}" 7)              # NEON
click $(at $(( 395 + 138 )) $(( 350 + 11 )))  # speed slider, right end: step 7
click $(at $(( 622 + 58 + 15 )) $(( 356 + 5 + 15 ))) 2.5  # apply

LED=$(keyboard ledType)
[[ $(slice "$LED" 0 4) == "7,63,1,0,0" ]] || fail "LED record after NEON apply: $LED"
[[ $(slice "$LED" 5 6) == $(slice "$BEFORE_LED" 5 6) ]] || fail "bl0/bl1 changed: $BEFORE_LED -> $LED"

PALETTE=$(keyboard palette)
[[ $(slice "$PALETTE" 0 2) != $(slice "$BEFORE_PALETTE" 0 2) ]] || fail "swatch 1 did not change: $PALETTE"
PROFILE=$(( $(keyboard currentProfile) + 1 ))
STORED=$(sed -n 's/^color=//p' "$WORK/modules/setting/p$PROFILE.bin" | tr -d ' ')
[[ -n $STORED ]] || fail "the profile holds no palette"
EXPECTED=$(echo "$STORED" | tr ',' '\n' | awk '{ printf "%s%d", (NR > 1 ? "," : ""), int($1 / 4) }')
[[ $(slice "$PALETTE" 0 20) == "$EXPECTED" ]] || fail "palette $PALETTE is not the profile's $STORED / 4"

click $(at $(( KIND[0] + 75 )) 26)         # first menu
click $(row "${KIND[@]}" 0)                # PAINTING
click $(at $(( EFFECT[0] + 75 )) 26)       # second menu
click $(row "${EFFECT[@]}" 1)              # USER DEFINE 2
# Drag across the keys `, 1 and 2 (model area at (1, 68) in the page, keys at y 70).
read -r SX SY <<<"$(at $(( 1 + 28 )) $(( 68 + 74 )))"
read -r EX EY <<<"$(at $(( 1 + 88 )) $(( 68 + 80 )))"
xdotool mousemove $(( X + SX )) $(( Y + SY )) mousedown 1
xdotool mousemove $(( X + (SX + EX) / 2 )) $(( Y + EY ))
xdotool mousemove $(( X + EX )) $(( Y + EY )) mouseup 1
sleep 1
SWATCH=$(slice "$(keyboard palette)" 0 2)
click $(at $(( 622 + 58 + 15 )) $(( 356 + 5 + 15 ))) 2.5  # apply

LED=$(keyboard ledType)
[[ $(element "$LED" 0) == 52 ]] || fail "LED record after painting: $LED (want effect 0x34)"
MODES=$(keyboard picture1_0)
for slot in 96 16 17; do
  [[ $(element "$MODES" "$slot") == 16 ]] || fail "slot $slot not painted static: $MODES"
done
painted=$(echo "$MODES" | tr ',' '\n' | grep -vc '^0$')
[[ $painted == 3 ]] || fail "$painted slots painted, want 3: $MODES"
for plane in 1 2 3; do
  value=$(element "$(keyboard "picture1_$plane")" 16)
  want=$(element "$SWATCH" $(( plane - 1 )))
  # Swatch 1 is the palette colour; the keyboard keeps it at a quarter, as the palette.
  [[ $value == "$want" ]] || fail "plane $plane of slot 16 is $value, want $want"
done
for pic in 0 2 3 4; do
  [[ -z $(keyboard "picture${pic}_0" | tr -d '0,') ]] || fail "picture $pic was sent"
done

grep -E '\.qml:[0-9]+|QML ' "$LOG" && fail "QML warnings on the debug output"
echo "lighting apply: LED record, palette and picture arrived"
