#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite; then builds the program of tests that run on several threads
# with ThreadSanitizer and runs it; last, runs every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSONALTO_SANITIZE=ON
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# ThreadSanitizer cannot be combined with AddressSanitizer, so it has a build folder of its own.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONALTO_TSAN=ON -DSONALTO_GUI=OFF
cmake --build build-tsan --target threads_tests -j"$(nproc)"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -L '^threads$' --output-on-failure \
  -j"$(nproc)"

# The Debian package: built in a Release folder of its own, checked by lintian, installed and run.
bash scripts/check-package.sh

# Every parser of outside input under libFuzzer, FUZZ_SECONDS (default 30) each, as many at once
# as there are cores; a crash fails the run and prints the input that caused it.
bash scripts/fuzz.sh
