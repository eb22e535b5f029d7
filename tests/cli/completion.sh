#!/usr/bin/env bash
# The shell completions of r5ctl, loaded by the shells themselves: bash and fish are asked
# for the candidates of a few command lines, zsh must register the function for r5ctl.
# The effect, colour and command names must be r5ctl's own (from its help).
# Usage: completion.sh R5CTL COMPLETIONS_DIR
set -u
R5CTL=$1
DIR=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The names r5ctl itself takes, from its help: "  effects:  static (0), ..." blocks.
names_of() { # label
  "$R5CTL" --help | awk -v label="$1" '
    $1 == label ":" { on = 1; sub(/^ *[^ ]+: */, ""); print; next }
    on && /^                [a-z]/ { print; next }
    { on = 0 }' | tr ',' '\n' | sed -E 's/ *\([0-9]+\)//; s/^ +//; /^$/d'
}
effects=$(names_of effects | sort | tr '\n' ' ')
colours=$(names_of --colour | sort | tr '\n' ' ')
commands=$("$R5CTL" --help | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }' | sort -u | tr '\n' ' ')
[[ $effects == *induction-darken*user-define-5* ]] || fail "no effect names in r5ctl --help: $effects"
[[ $colours == *yellow* ]] || fail "no colour names in r5ctl --help: $colours"
[[ $commands == *lighting* ]] || fail "no commands in r5ctl --help: $commands"

# bash: COMPREPLY for a command line, sorted, one line.
bash_complete() { # line...
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 )); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _r5ctl r5ctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    (( ${#COMPREPLY[@]} )) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$DIR/r5ctl.bash" "$@"
}
check_bash() { # expected line...
  local expected=$1; shift
  local got; got=$(bash_complete "$@")
  [[ $got == "$expected" ]] || fail "bash: '$*' completes to '$got', not '$expected'"
}
check_bash "$commands" r5ctl ""
check_bash "lighting list " r5ctl li
check_bash "profile " r5ctl --simulate prof
check_bash "$effects" r5ctl lighting ""
check_bash "induction-brighten induction-darken " r5ctl lighting ind
check_bash "yellow " r5ctl lighting wave --colour y
check_bash "left right " r5ctl lighting wave --direction ""
check_bash "$commands" r5ctl help ""
check_bash "1 10 " r5ctl profile 1
check_bash "--speed " r5ctl lighting wave --sp
check_bash "" r5ctl info --sp
echo "bash: checked"

if command -v fish >/dev/null; then
  fish_complete() { fish --no-config -c "source '$DIR/r5ctl.fish'; complete -C '$1'" | cut -f1 | sort | tr '\n' ' '; }
  check_fish() { # expected line
    local got; got=$(fish_complete "$2")
    [[ $got == "$1" ]] || fail "fish: '$2' completes to '$got', not '$1'"
  }
  check_fish "$commands" "r5ctl "
  check_fish "$effects" "r5ctl lighting "
  check_fish "yellow " "r5ctl lighting wave --colour y"
  echo "fish: checked"
else
  echo "SKIP: fish is not installed, its completion was not loaded"
fi

if command -v zsh >/dev/null; then
  got=$(zsh -f -c "fpath=('$DIR' \$fpath); autoload -Uz compinit; compinit -u -d /dev/null; print -r -- \${_comps[r5ctl]}" 2>&1)
  [[ $got == _r5ctl ]] || fail "zsh: r5ctl completes with '$got', not _r5ctl"
  zsh -n "$DIR/_r5ctl" || fail "zsh: _r5ctl does not parse"
  echo "zsh: checked"
else
  echo "SKIP: zsh is not installed, its completion was not loaded"
fi

if ((failures > 0)); then
  echo "$failures completion checks failed"
  exit 1
fi
echo "PASS: the completions offer r5ctl's commands and names"
