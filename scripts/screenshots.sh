#!/usr/bin/env bash
# Starts the window on a virtual X display under a window manager (openbox, so that dialogs get
# real frames and titles) and takes pictures of it: empty, with a filled list, with the mouse over
# a button, while a batch converts, its menus, the About box, the help, the longest statuses, the
# focus mark, and the options sheet on each page with the tag editor; then the options sheet
# again in German. Usage: scripts/screenshots.sh [DIR] (default build-screenshots/pictures).
# Builds what it needs in build-screenshots, or uses the build folder named by SCREENSHOT_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-screenshots/pictures}
build=${SCREENSHOT_BUILD:-build-screenshots}
if [ -z "${SCREENSHOT_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target window_screenshots >/dev/null
display=:97
Xvfb "$display" -screen 0 1024x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done
if command -v openbox >/dev/null; then
  DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build"/tests/window_screenshots "$out"
DISPLAY=$display QT_QPA_PLATFORM=xcb LANGUAGE=de LANG=de_DE.UTF-8 \
  "$build"/tests/window_screenshots "$out/de" options
