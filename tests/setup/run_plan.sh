#!/usr/bin/env bash
# tools/run.sh --dry-run in a copy of the scripts, under a PATH that holds only what the
# scripts need, with stand-ins for id (who runs it), sudo (present or not) and dpkg-query
# (every package missing or every one installed). Nothing is installed or built: in the
# restricted PATH there is no apt-get or cmake to call, and the stand-in sudo fails.
#   run_plan.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
SRC=$1
BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The checkout copy: the scripts and the rule they place.
mkdir -p "$WORK/repo/tools" "$WORK/repo/packaging"
cp "$SRC"/tools/*.sh "$WORK/repo/tools/"
cp "$SRC/packaging/60-r5-keyboard.rules" "$WORK/repo/packaging/"
owner=$(stat -c %U "$WORK/repo")

# The commands the scripts may use, and the stand-ins.
mkdir -p "$WORK/bin" "$WORK/sudo-bin"
for c in bash env dirname cat grep stat getent cut nproc cmp; do
  ln -s "$(command -v "$c")" "$WORK/bin/$c"
done
real_id=$(command -v id)
cat >"$WORK/bin/id" <<EOS
#!$(command -v bash)
if [ "\$*" = "-u" ]; then echo "\$FAKE_UID"; elif [ "\$*" = "-un" ]; then echo "\$FAKE_NAME"; else exec $real_id "\$@"; fi
EOS
cat >"$WORK/bin/dpkg-query" <<EOS
#!$(command -v bash)
if [ "\$FAKE_DPKG" = installed ]; then echo "install ok installed"; else exit 1; fi
EOS
cat >"$WORK/sudo-bin/sudo" <<EOS
#!$(command -v bash)
echo "sudo was called: \$*" >&2; exit 99
EOS
chmod +x "$WORK/bin/id" "$WORK/bin/dpkg-query" "$WORK/sudo-bin/sudo"

# The packages run.sh installs: what building and running need, none of the test stack.
deps() { env -i FAKE_DPKG=installed PATH="$WORK/bin" "$WORK/bin/bash" "$WORK/repo/tools/deps.sh" "$@"; }
run_set=$(deps --run --print | tr '\n' ' ')
all_set=$(deps --print | tr '\n' ' ')
for p in cmake ninja-build qt6-base-dev qt6-declarative-dev libhidapi-dev libwayland-dev xvfb xauth; do
  [[ " $run_set " == *" $p "* ]] || fail "the run set lacks $p"
done
for p in sway kwin-wayland weston clang libclang-rt-14-dev lintian dpkg-dev xdotool imagemagick \
         openbox xterm foot python3-pyatspi qml6-module-qttest libxcb-damage0-dev; do
  [[ " $run_set " == *" $p "* ]] && fail "the run set has the test package $p"
  [[ " $all_set " == *" $p "* ]] || fail "the full set (tools/test.sh) lacks $p"
done
for p in $run_set; do
  [[ " $all_set " == *" $p "* ]] || fail "the full set lacks the run package $p"
done

# One row a case:
#   name | uid:name | sudo | SUDO_USER | packages | folder owner | display | exit | expected lines (;) | lines never seen (;)
# 'RUNSET' in an expectation is the run set's first package.
rows=(
  "root through sudo, no sudo on PATH|0:root|no|nobody|missing|self|:9|0|^install: apt-get install RUNSET;^start: runuser -u nobody -- env .*HOME=/nonexistent .*build/app/r5config|sudo"
  "root, sudo present, no invoking user|0:root|yes|-|missing|nobody|:9|0|^install: apt-get install RUNSET;^build: runuser -u nobody -- .*cmake --build build;^start: runuser -u nobody -- .*build/app/r5config|^install: sudo"
  "root, folder of root, no invoking user|0:root|no|-|installed|root|:9|1|^install: nothing missing;^build: cmake --build build|^start:"
  "user with sudo|1000:someone|yes|-|missing|self|:9|0|^install: sudo apt-get install RUNSET;^start: build/app/r5config|runuser"
  "user without sudo, packages missing|1000:someone|no|-|missing|self|:9|1||^build:;^start:"
  "user without sudo, nothing missing|1000:someone|no|-|installed|self|-|0|^install: nothing missing;^start: xvfb-run .*build/app/r5config|runuser"
)
first_run_package=${run_set%% *}
for row in "${rows[@]}"; do
  IFS='|' read -r name who sudo sudo_user dpkg folder_owner display want_exit want never <<<"$row"
  if [[ $folder_owner != self ]]; then
    if [[ $(id -u) -ne 0 ]]; then
      echo "skipped (changing the folder's owner needs root): $name"
      continue
    fi
    chown "$folder_owner" "$WORK/repo"
  else
    chown "$owner" "$WORK/repo" 2>/dev/null || true
  fi
  path="$WORK/bin"
  [[ $sudo == yes ]] && path="$WORK/sudo-bin:$path"
  envs=(FAKE_UID="${who%%:*}" FAKE_NAME="${who#*:}" FAKE_DPKG="$dpkg" PATH="$path")
  [[ $sudo_user != - ]] && envs+=(SUDO_USER="$sudo_user")
  [[ $display != - ]] && envs+=(DISPLAY="$display")
  env -i "${envs[@]}" "$WORK/bin/bash" "$WORK/repo/tools/run.sh" --dry-run >"$WORK/out" 2>"$WORK/err"
  got_exit=$?
  [[ $got_exit == "$want_exit" ]] || fail "$name: exit $got_exit, not $want_exit"
  IFS=';' read -r -a lines <<<"$want"
  for re in "${lines[@]}"; do
    re=${re//RUNSET/$first_run_package}
    grep -qE -- "$re" "$WORK/out" || fail "$name: no line matching '$re'"
  done
  IFS=';' read -r -a lines <<<"$never"
  for re in "${lines[@]}"; do
    grep -qE -- "$re" "$WORK/out" "$WORK/err" && fail "$name: a line matches '$re'"
  done
  # The install line names the run set only.
  if install=$(grep '^install: .*apt-get install' "$WORK/out"); then
    for p in sway weston clang lintian; do
      [[ " $install " == *" $p "* ]] && fail "$name: installs $p"
    done
  fi
  # Where it stops, it says why in one line on its error output.
  if [[ $want_exit != 0 ]]; then
    [[ $(wc -l <"$WORK/err") == 1 ]] || fail "$name: stopped with $(wc -l <"$WORK/err") lines, not one"
  fi
  if [[ $name == "user without sudo, packages missing" ]]; then
    grep -q "sudo is not installed: run  su -c 'tools/run.sh'" "$WORK/err" || fail "$name: does not say to run su -c 'tools/run.sh'"
  fi
  if [[ $name == "root, folder of root, no invoking user" ]]; then
    grep -q "does not run as root" "$WORK/err" || fail "$name: does not say the window does not run as root"
  fi
  echo "--- $name: exit $got_exit"
  cat "$WORK/out" "$WORK/err"
done

# Every program the README names under build/app/ is the output of a target run.sh builds.
targets=$(env -i FAKE_UID=1000 FAKE_NAME=someone FAKE_DPKG=installed DISPLAY=:9 PATH="$WORK/bin" \
  "$WORK/bin/bash" "$WORK/repo/tools/run.sh" --dry-run 2>/dev/null | sed -n 's/^build: .*--target //p')
[[ -n $targets ]] || fail "no build line"
[[ -f $BUILD/build.ninja ]] || fail "$BUILD is not a Ninja build; the targets cannot be checked"
outputs=""
for t in $targets; do
  outputs+=" $(ninja -C "$BUILD" -t query "$t" 2>/dev/null | sed -n '/input:/,/outputs:/p' | grep -o 'app/[^ ]*' | tr '\n' ' ')"
done
names=$(grep -ohE 'build/app/[A-Za-z0-9_-]+' "$SRC/README.md" | sort -u)
[[ -n $names ]] || fail "the README names no program under build/app/"
for n in $names; do
  [[ " $outputs " == *" ${n#build/} "* ]] || fail "run.sh does not build $n (targets: $targets)"
done
echo "targets: $targets -> $outputs"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "all cases passed"
