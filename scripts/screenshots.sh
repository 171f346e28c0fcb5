#!/usr/bin/env bash
# Starts the window on a virtual X display and takes pictures of it: empty, with a filled list,
# with the mouse over a button, while a batch converts, its menus, the About box, the help, and
# the options sheet on each page with the tag editor. Usage: scripts/screenshots.sh [DIR]
# (default build-screenshots/pictures). Builds what it needs in build-screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-screenshots/pictures}
cmake -S . -B build-screenshots -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-screenshots -j"$(nproc)" --target window_screenshots >/dev/null
display=:97
Xvfb "$display" -screen 0 1024x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb build-screenshots/tests/window_screenshots "$out"
