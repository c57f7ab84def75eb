#!/usr/bin/env bash
# The test command: installs what the project needs, builds everything, runs every test, runs the
# plain-C++ tests and the Qt tests (offscreen) again under AddressSanitizer and
# UndefinedBehaviorSanitizer, installs the distribution into a fresh home and runs it there with
# the build out of reach, then replays the fuzz corpora and fuzzes each target briefly. Exits
# non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=${KORVANE_JOBS:-$(nproc)}
# Every build below treats warnings in our own code as errors.
export KORVANE_WERROR=ON
export CTEST_OUTPUT_ON_FAILURE=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --timeout 600 | tee "$logs/release.txt"

echo "== installed suite"
bash scripts/installed-suite.sh build/release

echo "== sanitizer build, plain-C++ and Qt tests"
# GCC: Debian's clang cannot compile every graph file. The real-display (X11) runs stay in the
# release build; the sanitizer build runs the Qt tests offscreen.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/sanitize -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize -LE x11 -j "$jobs" --timeout 900 | tee "$logs/sanitize.txt"

echo "== fuzz targets"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"
fuzz_runs=0
for target in build/fuzz/bin/fuzz_*; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target")
  seeds="fuzz/corpus/$name"
  work=$(mktemp -d)
  [[ -d "$seeds" ]] && cp -r "$seeds/." "$work/"
  echo "-- $name: replay and ${KORVANE_FUZZ_SECONDS:-20} s of fuzzing"
  "$target" -max_total_time="${KORVANE_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=0 "$work" >"$logs/$name.txt" 2>&1 || { tail -n 60 "$logs/$name.txt"; exit 1; }
  rm -rf "$work"
  fuzz_runs=$((fuzz_runs + 1))
done

count() { sed -n -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/p' "$1" | tail -n 1; }
read -r release_total release_failed < <(count "$logs/release.txt")
read -r sanitize_total sanitize_failed < <(count "$logs/sanitize.txt")
passed=$((release_total - release_failed + sanitize_total - sanitize_failed + fuzz_runs))
failed=$((release_failed + sanitize_failed))
echo "release: $release_total tests, sanitizers: $sanitize_total tests, fuzz targets: $fuzz_runs"
echo "total: $passed passed, $failed failed"
