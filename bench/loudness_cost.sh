#!/usr/bin/env bash
# What measuring loudness costs a batch: 8 files of 60 s (plucked tones over pink noise, WAV and
# MP3 sources) converted to OGG and MP3 without measuring, with --replaygain write (each file
# measured as it is written, the fields filled in before the file is finished) and with
# --album-gains too (the album measured ahead). Prints the median wall time of ROUNDS runs (default 3) and the ratio to the
# batch without measuring.
#
#   bash bench/loudness_cost.sh [BUILD_DIR] [ROUNDS]   (default build-release, built when missing)
#   JOBS=N for that many files at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${2:-3}
jobs=${JOBS:-2}
if [[ ! -x $build/sonaltix-cli ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target sonaltix-cli
fi
cli=$PWD/$build/sonaltix-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME" "$work/wav" "$work/mp3"
for i in 1 2 3 4 5 6 7 8; do
  sox -n -r 44100 -c 2 -b 16 "$work/wav/t$i.wav" synth 60 pluck $((200 + i * 20)) \
    pluck $((300 + i * 15)) pinknoise tremolo 2 40 gain -12 2>/dev/null
  lame --quiet -b 192 "$work/wav/t$i.wav" "$work/mp3/t$i.mp3"
done

seconds() {
  rm -rf "$work/out"
  local start end
  start=$(date +%s.%N)
  "$cli" convert --defaults -q --all-pairs -j "$jobs" --out "$work/out" "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

median() {
  local times=()
  for ((r = 0; r < rounds; r++)); do times+=("$(seconds "$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p"
}

printf '| %-10s | %-22s | %8s | %6s |\n' Batch Measuring Seconds Ratio
printf '|%s|%s|%s|%s|\n' ------------ ------------------------ ---------- --------
for source in wav mp3; do
  for target in ogg mp3; do
    base=$(median --to "$target" "$work/$source")
    printf '| %-10s | %-22s | %8.2f | %5.2fx |\n' "$source to $target" none "$base" 1
    for mode in write album; do
      extra=(--replaygain write)
      [[ $mode == album ]] && extra+=(--album-gains)
      t=$(median --to "$target" "${extra[@]}" "$work/$source")
      printf '| %-10s | %-22s | %8.2f | %5.2fx |\n' "" "${extra[*]}" "$t" "$(echo "$t / $base" | bc -l)"
    done
  done
done
