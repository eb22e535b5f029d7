#!/bin/sh
# Synthesises the program's sounds with sox (mono, 22.05 kHz, 16 bit):
#   00.mp3  background loop (needs sox's MP3 writer: Debian package libsox-fmt-mp3)
#   01.wav  start of the opening animation
#   02.wav  menu selection and page change
#   03.wav  click on the web-link logo
#   04.wav  click on a button, check box or radio button
# Usage: sh tools/gen-data/gen_sounds.sh [OUTDIR]   (default: <repo>/modules/media)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../modules/media}
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Background: an 8-second pad (A minor, then F major) whose volume swells and ebbs to
# near silence at both ends, so the encoder's padding at the loop point is not heard.
sox -n $fmt "$tmp/a.wav" synth 4 sine 220 sine 261.63 sine 329.63 remix 1-3 gain -14
sox -n $fmt "$tmp/f.wav" synth 4 sine 174.61 sine 220 sine 261.63 remix 1-3 gain -14
sox "$tmp/a.wav" "$tmp/f.wav" "$tmp/pad.wav" tremolo 0.5 20 reverb 30 fade q 2 8 2 norm -12
sox "$tmp/pad.wav" -C 32 "$out/00.mp3"

# Start: a rising three-note chime.
sox -n $fmt "$tmp/s1.wav" synth 0.18 pluck 523.25 fade 0 0.18 0.1
sox -n $fmt "$tmp/s2.wav" synth 0.18 pluck 659.25 fade 0 0.18 0.1
sox -n $fmt "$tmp/s3.wav" synth 0.5 pluck 783.99 fade 0 0.5 0.35
sox "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s3.wav" $fmt "$out/01.wav" gain -6 reverb 20

# Page change: a short upward sweep.
sox -n $fmt "$out/02.wav" synth 0.12 sine 600-1400 fade 0.005 0.12 0.06 gain -10

# Logo: a two-tone ping.
sox -n $fmt "$tmp/l1.wav" synth 0.09 sine 1318.5 fade 0 0.09 0.03
sox -n $fmt "$tmp/l2.wav" synth 0.25 sine 1760 fade 0 0.25 0.2
sox "$tmp/l1.wav" "$tmp/l2.wav" $fmt "$out/03.wav" gain -12

# Button: a soft click.
sox -n $fmt "$out/04.wav" synth 0.03 sine 2200 fade 0.001 0.03 0.025 gain -10
