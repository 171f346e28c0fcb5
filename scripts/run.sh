#!/usr/bin/env bash
# Installs what is missing, builds Sonalto and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF
cmake --build build -j"$(nproc)"
if [ -x build/sonaltix ]; then
  exec build/sonaltix "$@"
fi
exec build/sonaltix-cli "${@:---help}"
