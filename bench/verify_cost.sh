#!/usr/bin/env bash
# What checking each target costs: a batch of FILES sources of SECONDS seconds each (default 16
# of 30 s, 44100 Hz stereo) converted on every core to WAV (from OGG), to OGG (from WAV) and to
# MP3 (from OGG), with --no-verify and with --verify, ROUNDS paired rounds (default 5). Prints
# the median wall time and processor time (user and system) of each, and the check's share of
# the conversion's own time. On a loaded machine the processor time is the steadier figure.
#
#   bash bench/verify_cost.sh [BUILD_DIR]   (default build-release, built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${ROUNDS:-5}
files=${FILES:-16}
seconds=${SECONDS_EACH:-30}
if [[ ! -x $build/sonaltix-cli ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target sonaltix-cli
fi
cli=$PWD/$build/sonaltix-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME" "$work/wav" "$work/ogg"
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth "$seconds" sine 440 sine 660 vol 0.5
oggenc -Q -q 4 -o "$work/tone.ogg" "$work/tone.wav"
for ((i = 0; i < files; i++)); do
  cp "$work/tone.wav" "$(printf '%s/wav/f%03d.wav' "$work" "$i")"
  cp "$work/tone.ogg" "$(printf '%s/ogg/f%03d.ogg' "$work" "$i")"
done

# "wall cpu" seconds of one batch into a fresh folder.
batch() {
  local to=$1 from=$2 verify=$3
  rm -rf "$work/out" && mkdir "$work/out"
  /usr/bin/time -f '%e %U %S' -o "$work/time" \
    "$cli" convert -q --defaults "$verify" --to "$to" --out "$work/out" "$work/$from" >/dev/null ||
    { echo "the batch failed" >&2; exit 1; }
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "A batch of $files x $seconds s on $(nproc) cores, median of $rounds paired rounds ($(date -u +%F))"
echo
echo "| Target (source)  | wall s, plain | wall s, --verify | CPU s, plain | CPU s, --verify | Share (wall, CPU) |"
echo "|------------------|---------------|------------------|--------------|-----------------|-------------------|"
for pair in "wav ogg" "ogg wav" "mp3 ogg"; do
  read -r to from <<<"$pair"
  plain=() checked=()
  for ((r = 0; r < rounds; r++)); do
    plain+=("$(batch "$to" "$from" --no-verify)")
    checked+=("$(batch "$to" "$from" --verify)")
  done
  pw=$(printf '%s\n' "${plain[@]}" | cut -d' ' -f1 | median)
  pc=$(printf '%s\n' "${plain[@]}" | cut -d' ' -f2 | median)
  cw=$(printf '%s\n' "${checked[@]}" | cut -d' ' -f1 | median)
  cc=$(printf '%s\n' "${checked[@]}" | cut -d' ' -f2 | median)
  shareWall=$(echo "scale=1; 100 * ($cw - $pw) / $pw" | bc)
  shareCpu=$(echo "scale=1; 100 * ($cc - $pc) / $pc" | bc)
  printf '| %-16s | %13.2f | %16.2f | %12.2f | %15.2f | %7s%%, %6s%% |\n' "${to^^} (${from^^})" \
    "$pw" "$cw" "$pc" "$cc" "$shareWall" "$shareCpu"
done
