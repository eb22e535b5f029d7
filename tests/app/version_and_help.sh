#!/usr/bin/env bash
# --version and --help of the programs, without any display: no DISPLAY, no
# WAYLAND_DISPLAY and Qt's default platform, so a program that opened one would fail.
#   version_and_help.sh R5CONFIG R5SIM VERSION
set -uo pipefail
R5CONFIG=$1
R5SIM=$2
VERSION=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# program | arguments | exit | lines the output has (;) | texts it never has (;)
rows=(
  "r5config|--version|0|^r5config $VERSION\$|simulate"
  "r5config|-v|0|^r5config $VERSION\$|"
  "r5config|--help|0|^Usage: ;--simulate ;--simulate-shared;--version;--help|startup-probe;first frame"
  "r5config|--simulate --help|0|--simulate-shared|startup-probe"
  "r5config|-h|0|^Usage: |startup-probe"
  "r5config|--no-such-option --version|2|Unknown option 'no-such-option'|"
  "r5sim|--version|0|^r5sim $VERSION\$|"
  "r5sim|--help|0|^usage: r5sim ;--version|"
)
for row in "${rows[@]}"; do
  IFS='|' read -r program args want_exit want never <<<"$row"
  bin=$R5CONFIG
  [[ $program == r5sim ]] && bin=$R5SIM
  # shellcheck disable=SC2086 # the arguments are words
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= XDG_RUNTIME_DIR="$WORK" \
    "$bin" $args >"$WORK/out" 2>"$WORK/err"
  got=$?
  [[ $got == "$want_exit" ]] || fail "$program $args: exit $got, not $want_exit"
  cat "$WORK/out" "$WORK/err" >"$WORK/all"
  IFS=';' read -r -a lines <<<"$want"
  for re in "${lines[@]}"; do
    grep -qE -e "$re" "$WORK/all" || fail "$program $args: nothing matches '$re'"
  done
  IFS=';' read -r -a lines <<<"$never"
  for text in "${lines[@]}"; do
    grep -qF -e "$text" "$WORK/all" && fail "$program $args: shows '$text'"
  done
  if [[ $want_exit == 0 && -s $WORK/err ]]; then
    fail "$program $args: wrote to its error output: $(head -c 300 "$WORK/err")"
  fi
  if [[ $args == *--version* && $want_exit == 0 && $(wc -l <"$WORK/out") != 1 ]]; then
    fail "$program $args: the version is not one line"
  fi
  echo "--- $program $args: exit $got"
  cat "$WORK/all"
done
if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "all cases passed"
