#!/usr/bin/env bash
# The cost of flushing every finished file (and its folder) to disk: a batch of 100 short files
# converted to WAV and to OGG, each ROUNDS times (default 5) as the program runs and under
# eatmydata, which turns fsync into nothing. JOBS files at once (default 1: with more, one file's
# flush overlaps the others' conversion). Run it on the disk the output would go to (TMPDIR); on
# a tmpfs a flush costs nothing.
#
#   bash bench/durable_writes.sh [BUILD_DIR]   (default build-release, built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${ROUNDS:-5}
jobs=${JOBS:-1}
if [[ ! -x $build/sonaltix-cli ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target sonaltix-cli
fi
cli=$PWD/$build/sonaltix-cli
command -v eatmydata >/dev/null || { echo "needs eatmydata (Debian package eatmydata)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME" "$work/src"
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 0.5 sine 440
for ((i = 0; i < 100; i++)); do cp "$work/tone.wav" "$(printf '%s/src/f%03d.wav' "$work" "$i")"; done
sync

# Wall seconds of one batch into a fresh folder.
batch() {
  local to=$1
  shift
  rm -rf "$work/out" && mkdir "$work/out"
  local start end
  start=$(date +%s.%N)
  "$@" "$cli" convert -q -j "$jobs" --all-pairs --to "$to" --out "$work/out" "$work/src" >/dev/null ||
    { echo "the batch failed" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for to in wav ogg; do
  flushed=() unflushed=()
  for ((r = 0; r < rounds; r++)); do
    flushed+=("$(batch "$to")")
    unflushed+=("$(batch "$to" eatmydata)")
  done
  f=$(printf '%s\n' "${flushed[@]}" | median)
  u=$(printf '%s\n' "${unflushed[@]}" | median)
  printf '100 files to %s: %.3f s flushed, %.3f s without flushes (median of %d): %.1f ms per file\n' \
    "$to" "$f" "$u" "$rounds" "$(echo "($f - $u) * 10" | bc -l)"
done
