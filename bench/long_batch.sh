#!/usr/bin/env bash
# A long batch through the command line: FILES short files (default 10000), one in twenty of
# them broken, converted to OGG. Prints each batch's figures: lines and failures reported, peak
# resident memory (against a batch of 100), the process's open descriptors early in the run
# and near its end, and temporary files left beside the sources and targets.
#
#   bash bench/long_batch.sh [BUILD_DIR]   (default build-release, built here when missing)
#   FILES=N for another length; JOBS=N for that many files at once (default: the program's).
#
# With an AddressSanitizer build (SONALTO_SANITIZE=ON) LeakSanitizer checks the run at exit;
# its report, if any, fails the batch.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
files=${FILES:-10000}
if [[ ! -x $build/sonaltix-cli ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target sonaltix-cli
fi
cli=$PWD/$build/sonaltix-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"

# A twentieth of a second of tone; the broken ones are text, a RIFF header cut short, and an
# MP3 name on noise.
sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 0.05 sine 440
printf 'not audio\n' >"$work/text.wav"
head -c 30 "$work/tone.wav" >"$work/cut.wav"

# Makes a source folder of `count` files, every twentieth broken (alternately text and a cut
# header); tee writes many copies per process, which a copy per file would take minutes for.
make_sources() {
  local folder=$1 count=$2
  mkdir -p "$folder"
  local good=() text=() cut=()
  for ((i = 0; i < count; i++)); do
    local name
    printf -v name '%s/f%05d.wav' "$folder" "$i"
    if ((i % 40 == 19)); then
      text+=("$name")
    elif ((i % 40 == 39)); then
      cut+=("$name")
    else
      good+=("$name")
    fi
  done
  copies() { local from=$1; shift; (($#)) && printf '%s\0' "$@" | xargs -0 -n 500 sh -c 'tee "$@" <"$0" >/dev/null' "$from"; true; }
  copies "$work/tone.wav" "${good[@]}"
  copies "$work/text.wav" "${text[@]}"
  copies "$work/cut.wav" "${cut[@]}"
}

# Runs one batch and prints its figures.
run_batch() {
  local count=$1 sources=$work/src$1 out=$work/out$1
  make_sources "$sources" "$count"
  mkdir -p "$out"
  /usr/bin/time -f '%M %e' -o "$work/time$count" \
    "$cli" convert -q ${JOBS:+-j "$JOBS"} --to ogg --out "$out" "$sources" >"$work/lines$count" 2>"$work/err$count" &
  local timer=$! pid=""
  for _ in $(seq 200); do
    pid=$(pgrep -P "$timer" || true)
    [[ -n $pid ]] && break
    sleep 0.01
  done
  # Descriptors early in the run (once the first target exists) and the last count seen.
  local early="" last="" done_lines
  while kill -0 "$pid" 2>/dev/null; do
    local now
    now=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l) || true
    done_lines=$(find "$out" -maxdepth 1 -name '*.ogg' | wc -l)
    if [[ -z $early && $done_lines -gt 0 && $now -gt 0 ]]; then early=$now; fi
    ((now > 0)) && last=$now
    sleep 0.2
  done
  local status=0
  wait "$timer" || status=$?
  # time writes a line about a non-zero exit first; the figures are its last line.
  read -r rss seconds < <(tail -1 "$work/time$count")
  local lines failures temps
  lines=$(wc -l <"$work/lines$count")
  failures=$(grep -c 'Conversion Failure' "$work/lines$count" || true)
  temps=$(find "$out" "$sources" -name '.*' | wc -l)
  printf '%6d files: %6d lines, %4d failed, exit %d, %7.1f s, peak RSS %6d KiB, fds early %s late %s, temporary files left %d\n' \
    "$count" "$lines" "$failures" "$status" "$seconds" "$rss" "${early:-?}" "${last:-?}" "$temps"
  if grep -q 'LeakSanitizer\|AddressSanitizer' "$work/err$count"; then
    echo "sanitizer report:"; head -40 "$work/err$count"; return 1
  fi
  echo "$rss" >"$work/rss$count"
}

run_batch 100
run_batch "$files"
echo "peak RSS difference: $(($(cat "$work/rss$files") - $(cat "$work/rss100"))) KiB"
