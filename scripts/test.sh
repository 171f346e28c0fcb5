#!/usr/bin/env bash
# Installs what is missing; checks the layers and the formatting; builds with AddressSanitizer
# and UndefinedBehaviorSanitizer and warnings as errors, runs clang-tidy over what changed, and
# runs the whole test suite; then builds every program with ThreadSanitizer, optimised and with
# warnings as errors, and runs the tests that run on several threads (the engine's and the
# window's); builds and checks the Debian
# package from a strict Release build; last, runs every fuzz target for a bounded time from the
# committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-layers.sh
# Every source file as .clang-format lays it out.
find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
# The sanitizer build is also a strict one: more warnings, and each one fails the build. The
# optimiser finds warnings (and false alarms) of its own, so the ThreadSanitizer build
# (RelWithDebInfo, -O2) and the package's Release build (-O3) are strict too.
# SONALTO_STRICT_WARNINGS=OFF in the environment turns that off, e.g. with a newer compiler
# whose new warnings have not been looked at yet.
export SONALTO_STRICT_WARNINGS="${SONALTO_STRICT_WARNINGS:-ON}"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSONALTO_SANITIZE=ON \
  -DSONALTO_STRICT_WARNINGS="$SONALTO_STRICT_WARNINGS"
cmake --build build-asan -j"$(nproc)"
# The .clang-tidy checks over the files this tree changed (see scripts/tidy.sh), with the
# build's compile commands.
bash scripts/tidy.sh build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# ThreadSanitizer cannot be combined with AddressSanitizer, so it has a build folder of its own.
# It runs the engine's threads program and the window's, whose batch and load sessions hand the
# workers' reports to the window's thread; it builds every program, so that the strict warnings
# see all of the code optimised.
# The build lists the tests by running the programs, so the options apply to it as well.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/window_threads/qt-libraries.tsan-supp"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONALTO_TSAN=ON \
  -DSONALTO_STRICT_WARNINGS="$SONALTO_STRICT_WARNINGS"
cmake --build build-tsan -j"$(nproc)"
ctest --test-dir build-tsan -L '^(threads|window_threads)$' --output-on-failure -j"$(nproc)"

# The Debian package: built from a strict Release build of its own, checked by lintian,
# installed with apt-get, a file converted with the installed program, and removed again.
bash scripts/check-package.sh

# Every parser of outside input under libFuzzer, FUZZ_SECONDS (default 30) each, from the
# committed seeds alone, as many at once as there are cores; a crash fails the run and prints the
# input that caused it.
bash scripts/fuzz.sh
