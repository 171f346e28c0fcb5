#!/usr/bin/env bash
# Compares sonaltix-cli with the tools people use for the same conversions: oggenc, oggdec, lame,
# sox and ffmpeg, on one generated file of LENGTH seconds (stereo, 44100 Hz) and on a batch of 8
# files of BATCH_LENGTH seconds. Every tool of a case runs once per round, in turn, so a change
# in the machine's speed hits all of them alike; each figure is the median over ROUNDS rounds of
# the wall time and of the peak resident memory (of the largest process of a pipeline), and the
# ratio compares sonaltix-cli's time with the fastest other tool of the same case. A row
# "sonaltix-cli -j1" runs it on one job (one thread for a single file, one file at a time for the
# batch); it is not counted as a peer, and a second ratio shows the gain of the default jobs.
#
# Usage: bench/compare.sh [ROUNDS] [LENGTH] [BATCH_LENGTH]   (defaults 3, 300, 60)
# Builds sonaltix-cli in build-bench; needs sox, vorbis-tools, lame, mpg123, flac, opus-tools,
# ffmpeg and GNU time. Every tool writes to the same disk (the temporary folder), and sonaltix-cli flushes
# each target to it before it counts as converted; the other tools do not flush.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
length=${2:-300}
batch_length=${3:-60}
jobs=$(nproc)

for tool in sox oggenc oggdec lame mpg123 flac opusenc ffmpeg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
cmake --build build-bench -j"$jobs" --target sonaltix-cli >/dev/null
cli=$PWD/build-bench/sonaltix-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/batch" "$work/out"

# Inputs: music-like material (two tones and some noise), so the encoders have work to do.
make_wav() {
  sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine 440 sine 660 : synth "$2" pinknoise vol 0.1 \
    >/dev/null 2>&1 || sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine 440 sine 660
}
make_wav "$work/in/song.wav" "$length"
oggenc -Q -b 128 -o "$work/in/song.ogg" "$work/in/song.wav"
lame --quiet -b 128 "$work/in/song.wav" "$work/in/song.mp3"
flac -s -o "$work/in/song.flac" "$work/in/song.wav"
for i in 1 2 3 4 5 6 7 8; do make_wav "$work/batch/track$i.wav" "$batch_length"; done

# The settings a user gets by default, with fixed ones where a case needs them.
defaults=$work/defaults.ini
printf '[Options]\nTargetExistsOpt=22\nBrowseOutputFolder=0\n' >"$defaults"
resample=$work/resample.ini
printf '[Options]\nTargetExistsOpt=22\nBrowseOutputFolder=0\nAutoDestOGGEncodingParam=0\nOGGBitRate=128000\nOGGSampleRate=48000\nOGGChannels=2\n' >"$resample"

# Runs a command line once; appends "seconds kilobytes" to the tool's record.
measure() {
  local record=$1
  shift
  rm -rf "$work/out" && mkdir -p "$work/out"
  /usr/bin/time -f '%e %M' -o "$work/time" bash -c "$*" >/dev/null 2>&1 ||
    { echo "failed: $*" >&2; exit 1; }
  cat "$work/time" >>"$record"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# A case: its title, then pairs of a tool's name and its command line; sonaltix-cli first.
run_case() {
  local title=$1
  shift
  local names=() commands=()
  while (($#)); do names+=("$1"); commands+=("$2"); shift 2; done
  for ((r = 0; r < rounds; ++r)); do
    for i in "${!names[@]}"; do measure "$work/record.$i" "${commands[$i]}"; done
  done
  local ours="" one_job="" best="" best_name=""
  for i in "${!names[@]}"; do
    local seconds kilobytes
    seconds=$(cut -d' ' -f1 "$work/record.$i" | median)
    kilobytes=$(cut -d' ' -f2 "$work/record.$i" | median)
    printf '| %-28s | %-24s | %8.2f | %8.1f |\n' "$title" "${names[$i]}" "$seconds" \
      "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
    if ((i == 0)); then
      ours=$seconds
    elif [[ ${names[$i]} == "sonaltix-cli -j1" ]]; then
      one_job=$seconds
    elif [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
      best_name=${names[$i]}
    fi
    rm -f "$work/record.$i"
  done
  printf '| %-28s | %-24s | %8s | %8s |\n' "" "ratio to $best_name" \
    "$(awk -v a="$ours" -v b="$best" 'BEGIN { printf "%.2fx", a / b }')" ""
  if [[ -n $one_job ]]; then
    printf '| %-28s | %-24s | %8s | %8s |\n' "" "ratio to sonaltix-cli -j1" \
      "$(awk -v a="$ours" -v b="$one_job" 'BEGIN { printf "%.2fx", a / b }')" ""
  fi
}

in=$work/in
out=$work/out
sx="$cli convert -q --settings $defaults --out $out"
echo "sonaltix-cli against the usual tools: $length s stereo 44100 Hz, batch of 8 x $batch_length s,"
echo "median of $rounds paired runs on $jobs cores ($(date -u +%Y-%m-%d))"
echo
echo "| Case                         | Tool                     | Seconds  | Peak MiB |"
echo "|------------------------------|--------------------------|----------|----------|"
run_case "WAV to OGG (128 kbit/s)" \
  sonaltix-cli "$sx --to ogg $in/song.wav" \
  "sonaltix-cli -j1" "$sx -j1 --to ogg $in/song.wav" \
  oggenc "oggenc -Q -b 128 -o $out/song.ogg $in/song.wav" \
  ffmpeg "ffmpeg -v error -i $in/song.wav -c:a libvorbis -b:a 128k $out/song.ogg" \
  "sox (quality 4)" "sox $in/song.wav -C 4 $out/song.ogg"
run_case "OGG to WAV" \
  sonaltix-cli "$sx --to wav $in/song.ogg" \
  "sonaltix-cli -j1" "$sx -j1 --to wav $in/song.ogg" \
  oggdec "oggdec -Q -o $out/song.wav $in/song.ogg" \
  ffmpeg "ffmpeg -v error -i $in/song.ogg $out/song.wav" \
  sox "sox $in/song.ogg $out/song.wav"
run_case "MP3 to WAV" \
  sonaltix-cli "$sx --all-pairs --to wav $in/song.mp3" \
  "sonaltix-cli -j1" "$sx -j1 --all-pairs --to wav $in/song.mp3" \
  "mpg123 -w" "mpg123 -q -w $out/song.wav $in/song.mp3" \
  ffmpeg "ffmpeg -v error -i $in/song.mp3 $out/song.wav"
run_case "FLAC to WAV" \
  sonaltix-cli "$sx --to wav $in/song.flac" \
  "sonaltix-cli -j1" "$sx -j1 --to wav $in/song.flac" \
  "flac -d" "flac -s -d -o $out/song.wav $in/song.flac" \
  ffmpeg "ffmpeg -v error -i $in/song.flac $out/song.wav"
run_case "WAV to FLAC (level 5)" \
  sonaltix-cli "$sx --to flac $in/song.wav" \
  "sonaltix-cli -j1" "$sx -j1 --to flac $in/song.wav" \
  "flac -5" "flac -s -5 -o $out/song.flac $in/song.wav" \
  "flac -5 --verify" "flac -s -5 -V -o $out/song.flac $in/song.wav" \
  ffmpeg "ffmpeg -v error -i $in/song.wav -c:a flac $out/song.flac"
run_case "OGG to FLAC" \
  sonaltix-cli "$sx --to flac $in/song.ogg" \
  "sonaltix-cli -j1" "$sx -j1 --to flac $in/song.ogg" \
  "oggdec | flac -5" "oggdec -Q -o - $in/song.ogg | flac -s -5 -o $out/song.flac -" \
  ffmpeg "ffmpeg -v error -i $in/song.ogg -c:a flac $out/song.flac"
run_case "OGG to MP3 (128 kbit/s)" \
  sonaltix-cli "$sx --to mp3 $in/song.ogg" \
  "sonaltix-cli -j1" "$sx -j1 --to mp3 $in/song.ogg" \
  "oggdec | lame" "oggdec -Q -o - $in/song.ogg | lame --quiet -b 128 - $out/song.mp3" \
  ffmpeg "ffmpeg -v error -i $in/song.ogg -c:a libmp3lame -b:a 128k $out/song.mp3"
run_case "MP3 to OGG (128 kbit/s)" \
  sonaltix-cli "$sx --to ogg $in/song.mp3" \
  "sonaltix-cli -j1" "$sx -j1 --to ogg $in/song.mp3" \
  "lame --decode | oggenc" "lame --quiet --decode $in/song.mp3 - | oggenc -Q -b 128 -o $out/song.ogg -" \
  ffmpeg "ffmpeg -v error -i $in/song.mp3 -c:a libvorbis -b:a 128k $out/song.ogg"
run_case "WAV 44.1 to 48 kHz OGG" \
  sonaltix-cli "$cli convert -q --settings $resample --out $out --to ogg $in/song.wav" \
  "sonaltix-cli -j1" "$cli convert -q -j1 --settings $resample --out $out --to ogg $in/song.wav" \
  "sox | oggenc" "sox $in/song.wav -t wav - rate 48000 | oggenc -Q -b 128 -o $out/song.ogg -" \
  ffmpeg "ffmpeg -v error -i $in/song.wav -ar 48000 -c:a libvorbis -b:a 128k $out/song.ogg"
run_case "WAV to Opus (128 kbit/s)" \
  sonaltix-cli "$sx --to opus $in/song.wav" \
  "sonaltix-cli -j1" "$sx -j1 --to opus $in/song.wav" \
  opusenc "opusenc --quiet --bitrate 128 $in/song.wav $out/song.opus" \
  ffmpeg "ffmpeg -v error -i $in/song.wav -c:a libopus -b:a 128k $out/song.opus"
run_case "Batch: 8 WAV to Opus" \
  sonaltix-cli "$sx --to opus $work/batch" \
  "sonaltix-cli -j1" "$sx -j1 --to opus $work/batch" \
  "xargs -P$jobs opusenc" "ls $work/batch/*.wav | xargs -P$jobs -I{} sh -c 'opusenc --quiet --bitrate 128 \"\$1\" $out/\$(basename \"\$1\").opus' _ {}"
run_case "Batch: 8 WAV to OGG" \
  sonaltix-cli "$sx --to ogg $work/batch" \
  "sonaltix-cli -j1" "$sx -j1 --to ogg $work/batch" \
  "xargs -P$jobs oggenc" "ls $work/batch/*.wav | xargs -P$jobs -I{} sh -c 'oggenc -Q -b 128 -o $out/\$(basename \"\$1\").ogg \"\$1\"' _ {}" \
  "xargs -P$jobs ffmpeg" "ls $work/batch/*.wav | xargs -P$jobs -I{} sh -c 'ffmpeg -v error -i \"\$1\" -c:a libvorbis -b:a 128k $out/\$(basename \"\$1\").ogg' _ {}"
run_case "Batch: 8 WAV to FLAC" \
  sonaltix-cli "$sx --to flac $work/batch" \
  "sonaltix-cli -j1" "$sx -j1 --to flac $work/batch" \
  "xargs -P$jobs flac -5" "ls $work/batch/*.wav | xargs -P$jobs -I{} sh -c 'flac -s -5 -o $out/\$(basename \"\$1\").flac \"\$1\"' _ {}"
