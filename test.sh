#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: every test once in a clang
# build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, which also builds the
# fuzz targets (run for a bounded time first), and the tests that run in-process once more in a
# normal build. The suites that start the real programs and mostly wait on their game timers
# (labelled "process", tests/CMakeLists.txt) run in the sanitizer build only. Each stage prints
# its time when it ends.
set -euo pipefail
cd "$(dirname "$0")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
source scripts/trees.sh
# What the tests may take at a time (tests/CMakeLists.txt): a core each for the tests that keep
# one busy, and twice as many places as there are cores for those that mostly wait on the
# programs they run. Beside those, whose programs play in real time, the busy tests get half the
# cores, so that the programs keep their frames.
cores=$(nproc)
resources=$(mktemp -d)
trap 'rm -rf "$resources"' EXIT
for busy in "$cores" $(((cores + 1) / 2)); do
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"cores": [{"id": "0", "slots": %d}], "waits": [{"id": "0", "slots": %d}]}]}\n' \
    "$busy" $((2 * cores)) > "$resources/$busy.json"
done
# run_tests <cores for busy tests> <ctest arguments...>
run_tests() {
  local busy=$1
  shift
  ctest --resource-spec-file "$resources/$busy.json" --parallel $((busy + 2 * cores)) --output-on-failure "$@"
}

# The processor time of this script's finished commands, in seconds.
cpu_seconds() { awk -v tick="$(getconf CLK_TCK)" '{ printf "%d", ($16 + $17) / tick }' /proc/$$/stat; }
# stage <name> <command...>: runs the command and prints how long it took.
stage() {
  local name=$1 start=$SECONDS cpu status=0
  cpu=$(cpu_seconds)
  shift
  "$@" || status=$?
  echo "Stage \"$name\" took $((SECONDS - start)) s, $(($(cpu_seconds) - cpu)) s of processor time" \
    "(load average $(cut -d' ' -f1-3 /proc/loadavg))."
  return "$status"
}

stage "packages" scripts/setup.sh --packages
stage "normal build" scripts/setup.sh build "${normal_tree_settings[@]}"
stage "ctest, normal build" run_tests "$cores" --test-dir build --label-exclude '^process$' --timeout 300

stage "sanitizer build" scripts/setup.sh build-asan "${sanitizer_tree_settings[@]}"
stage "fuzzers" scripts/fuzz.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
stage "ctest, sanitizer build" run_tests $(((cores + 1) / 2)) --test-dir build-asan --timeout 600
