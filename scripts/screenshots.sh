#!/usr/bin/env bash
# Starts the window on a virtual X display under a window manager (openbox, so that dialogs get
# real frames and titles) and takes pictures of it: empty, with a filled list, with the mouse over
# a button, while a batch converts, its menus, the About box, the help, the longest statuses, the
# focus mark, the reasons of files that failed, and the options sheet on each page with the tag editor; then the same in German
# (DIR/de), under a dark desktop theme (DIR/dark, with the options in German in DIR/dark-de) and
# at a scale of 2 (DIR/scale2 and DIR/scale2-de, on a larger display). Usage: scripts/screenshots.sh [DIR] (default build-screenshots/pictures).
# Builds what it needs in build-screenshots, or uses the build folder named by SCREENSHOT_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-screenshots/pictures}
build=${SCREENSHOT_BUILD:-build-screenshots}
if [ -z "${SCREENSHOT_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target window_screenshots >/dev/null
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# start_display NUMBER WIDTHxHEIGHT: Xvfb with openbox on it, when openbox is there.
start_display() {
  Xvfb ":$1" -screen 0 "$2x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    xdpyinfo -display ":$1" >/dev/null 2>&1 && break
    sleep 0.1
  done
  if command -v openbox >/dev/null; then
    DISPLAY=":$1" openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
  fi
}
start_display 97 1024x720
shoot() { DISPLAY=:97 QT_QPA_PLATFORM=xcb "$@"; }
shoot "$build"/tests/window_screenshots "$out"
LANGUAGE=de LANG=de_DE.UTF-8 shoot "$build"/tests/window_screenshots "$out/de"
SONALTO_SCREENSHOT_PALETTE=dark shoot "$build"/tests/window_screenshots "$out/dark"
SONALTO_SCREENSHOT_PALETTE=dark LANGUAGE=de LANG=de_DE.UTF-8 \
  shoot "$build"/tests/window_screenshots "$out/dark-de" options
# Twice the pixels each way: the window's 699 x 538 become 1398 x 1076.
start_display 98 1700x1250
DISPLAY=:98 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$build"/tests/window_screenshots "$out/scale2"
DISPLAY=:98 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 LANGUAGE=de LANG=de_DE.UTF-8 \
  "$build"/tests/window_screenshots "$out/scale2-de" options
