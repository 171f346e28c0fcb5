#!/usr/bin/env bash
# Installs what is missing, builds Sonalto and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF
cmake --build build -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/sonaltix
fi
echo "No display for the window here; the command line is build/sonaltix-cli:" >&2
exec build/sonaltix-cli "${@:---help}"
