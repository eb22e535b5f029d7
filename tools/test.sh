#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite: a normal build,
# one with AddressSanitizer and UndefinedBehaviorSanitizer, one with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# What tools/deps.sh tells a user without sudo to run as root.
R5_SETUP_SCRIPT=tools/test.sh tools/deps.sh
jobs="$(nproc)"
status=0
# One line per stage, printed last, so that the end of a long log says what failed.
summary=""
# run_suite <build dir> "<command prefix for ctest>" <cmake options...>
run_suite() {
  local dir="$1"; local prefix="$2"; shift 2
  echo "=== $dir ==="
  # R5_BUILD_TESTS: a build folder tools/run.sh made leaves the tests out.
  cmake -S . -B "$dir" -G Ninja -DR5_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  if (cd "$dir" && $prefix ctest --output-on-failure -j"$jobs"); then
    summary+="$dir: all tests passed"$'\n'
  else
    status=1
    summary+="$dir: FAILED: $(failed_tests "$dir")"$'\n'
  fi
}
# The names of the tests that failed in <build dir>, each with the end of its output.
failed_tests() {
  local log="$1/Testing/Temporary/LastTest.log" name
  { sed 's/^[0-9]*://' "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true; } | while read -r name; do
    printf '\n  %s:\n' "$name"
    { awk -v n="$name" '$0 ~ "Testing: " n "$" {on = 1} on && $0 ~ "^\"" n "\" end time" {on = 0} on' "$log" 2>/dev/null \
      || true; } >"$1/failed-output.txt"
    { grep -E -m 10 'FAIL!|Loc: |Sanitizer|runtime error|SUMMARY|Timeout|Segmentation' "$1/failed-output.txt" || true
      grep -v -e '^Test Failed' -e '^----' "$1/failed-output.txt" | tail -n 4; } | cut -c1-240 | sed 's/^/    /'
  done
}
run_suite build "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build-asan "" -DCMAKE_BUILD_TYPE=Debug -DR5_SANITIZE=address,undefined
# On one CPU Qt's painting keeps to a single pool thread: its pool threads otherwise pass
# work to each other through locks ThreadSanitizer cannot see. The checks themselves do
# not depend on the CPU count. Every test runs once; tests/sanitizers/tsan.supp says what
# of Qt's own work is left out of the checks.
run_suite build-tsan "taskset -c 0" -DCMAKE_BUILD_TYPE=Debug -DR5_SANITIZE=thread
# libFuzzer targets (clang): each runs R5_FUZZ_SECONDS (default 5) over its seed corpus in
# fuzz/corpus/<target>/; new inputs go to a scratch folder, a failing input to build-fuzz/.
echo "=== build-fuzz ==="
cmake -S . -B build-fuzz -G Ninja -DR5_BUILD_TESTS=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR5_FUZZ=ON \
  -DR5_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DR5_WERROR=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target r5fuzz
fuzz_failed=""
for corpus in fuzz/corpus/*/; do
  target="$(basename "$corpus")"; scratch="$(mktemp -d)"
  build-fuzz/fuzz/"$target" -max_total_time="${R5_FUZZ_SECONDS:-5}" -timeout=10 \
    -artifact_prefix="build-fuzz/$target-" "$scratch" "$corpus" 2>&1 | tail -n 3 \
    || { status=1; fuzz_failed+=" $target"; }
  rm -rf "$scratch"
done
summary+="build-fuzz: ${fuzz_failed:+FAILED:}${fuzz_failed:-every target ran clean}"$'\n'
echo "=== summary ==="
printf '%s' "$summary"
exit $status
