#!/usr/bin/env bash
# MP3 decoding speed: sonaltix-cli converting an MP3 to WAV against `mpg123 -w` on the same file,
# and a batch of eight MP3 files to OGG on two jobs against one job.
#
# Each round runs both tools of a pair back to back, in alternating order, so a change in the
# machine's speed hits both alike; the figures are the medians of the wall times over ROUNDS
# rounds and the median of the per-round ratios. Both write through eatmydata (when installed),
# so the converter's flush to disk before its rename does not count against it: mpg123 does not
# flush at all.
#
# Usage: bench/mp3_decode_speed.sh [ROUNDS] [LENGTH] [BATCH_LENGTH]   (defaults 7, 120, 20)
# CLI=path/to/sonaltix-cli uses an existing build; otherwise a Release build in build-bench.
# Needs sox, lame, mpg123 and bc.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
length=${2:-120}
batch_length=${3:-20}

for tool in sox lame mpg123 bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
if [[ -z "${CLI:-}" ]]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF \
    >/dev/null
  cmake --build build-bench -j"$(nproc)" --target sonaltix-cli >/dev/null
  CLI=$PWD/build-bench/sonaltix-cli
fi
nosync=()
command -v eatmydata >/dev/null && nosync=(eatmydata)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/batch" "$work/out"

# Music-like material: two tones and some noise, so the encoder spends bits everywhere.
make_wav() {
  sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine 440 sine 660 : synth "$2" pinknoise vol 0.1 \
    >/dev/null 2>&1 || sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine 440 sine 660
}
make_wav "$work/in/song.wav" "$length"
lame --quiet -b 192 "$work/in/song.wav" "$work/in/cbr192.mp3"
lame --quiet -V 2 "$work/in/song.wav" "$work/in/vbr_v2.mp3"
for i in 1 2 3 4 5 6 7 8; do
  make_wav "$work/batch/t$i.wav" "$batch_length"
  lame --quiet -b 160 "$work/batch/t$i.wav" "$work/batch/t$i.mp3"
  rm "$work/batch/t$i.wav"
done

seconds() {  # wall time of a command line, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# A pair: title, then two command lines (ours first); prints the medians and the ratio.
pair() {
  local title=$1 ours=$2 theirs=$3 a b
  : >"$work/a" && : >"$work/b" && : >"$work/r"
  for ((round = 0; round < rounds; round++)); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    if ((round % 2)); then
      b=$(seconds bash -c "$theirs"); a=$(seconds bash -c "$ours")
    else
      a=$(seconds bash -c "$ours"); b=$(seconds bash -c "$theirs")
    fi
    echo "$a" >>"$work/a"; echo "$b" >>"$work/b"; echo "$a / $b" | bc -l >>"$work/r"
  done
  printf '%-34s %8.3f s %8.3f s   ratio %.3f\n' "$title" "$(median <"$work/a")" \
    "$(median <"$work/b")" "$(median <"$work/r")"
}

cli=(${nosync[@]+"${nosync[@]}"} "$CLI" convert --defaults -q --all-pairs --if-exists overwrite)
echo "rounds $rounds, ${length} s stereo 44100 Hz; batch 8 x ${batch_length} s"
printf '%-34s %10s %10s\n' "case" "first" "second"
for f in cbr192 vbr_v2; do
  pair "$f.mp3 -> WAV: sonaltix vs mpg123" \
    "${cli[*]} --to wav --out $work/out -j1 $work/in/$f.mp3" \
    "${nosync[*]} mpg123 -q -w $work/out/$f.wav $work/in/$f.mp3"
done
pair "8 MP3 -> OGG: -j2 vs -j1" \
  "${cli[*]} --to ogg --out $work/out -j2 $work/batch/*.mp3" \
  "${cli[*]} --to ogg --out $work/out -j1 $work/batch/*.mp3"
