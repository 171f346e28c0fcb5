#!/usr/bin/env bash
# Converts every MP3 file given (or found under the folders given) to WAV, OGG and MP3 and checks
# each target's length against mpg123's decode of the source: the WAV and OGG targets must hold
# exactly as many samples (or as many as ffmpeg's decode, where the two references differ); the
# MP3 target, whose encoder adds its own delay and pads the last frame, at least as many and at
# most two frames more. A file the converter refuses or fails is listed with its reason
# beside what mpg123 says of it, so that a failure the reference decoder does not share stands out.
#
# Usage: scripts/check-real-mp3s.sh [PATH...]   (default: the MP3 fixtures of the tests)
# CLI=path/to/sonaltix-cli (default build/sonaltix-cli). Needs mpg123, ffmpeg and vorbis-tools.
set -uo pipefail
cd "$(dirname "$0")/.."
cli=${CLI:-$PWD/build/sonaltix-cli}
(($#)) || set -- tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

samples_of() {  # samples per channel of a target: oggdec for OGG (its granule positions),
  # ffmpeg for the rest (the WAV's data, the MP3's frames less what a LAME header trims)
  if [[ $1 == *.ogg ]]; then
    oggdec -Q -R -b 16 -o - "$1" 2>/dev/null | wc -c |
      awk -v c="$(ffprobe -v error -show_entries stream=channels -of csv=p=0 "$1")" '{ print $1 / 2 / c }'
  else
    ffmpeg -v error -i "$1" -f s16le -ac 1 - 2>/dev/null | wc -c | awk '{ print $1 / 2 }'
  fi
}

mapfile -d '' files < <(find "$@" -type f -iname '*.mp3' -print0 | sort -z)
bad=0
printf '%-60s %9s %9s %9s %9s  %s\n' file mpg123 wav ogg mp3 verdict
for f in "${files[@]}"; do
  reference=$(mpg123 -q -m -s "$f" 2>/dev/null | wc -c | awk '{ print $1 / 2 }')
  # mpg123 decodes a VBRI header frame as audio, which ffmpeg and the converter skip.
  by_ffmpeg=$(ffmpeg -v error -i "$f" -f s16le -ac 1 - 2>/dev/null | wc -c | awk '{ print $1 / 2 }')
  mpg123_says=$(mpg123 -q -t "$f" 2>&1 | head -1)
  row=()
  verdict=ok
  for target in wav ogg mp3; do
    rm -rf "$work/out" && mkdir -p "$work/out"
    line=$("$cli" convert --defaults --all-pairs -q --to "$target" --out "$work/out" "$f" 2>&1)
    out=$(find "$work/out" -type f -name "*.$target" | head -1)
    if [[ -z "$out" ]]; then
      row+=(-)
      reason=$(echo "$line" | cut -f4)
      if ((reference > 0)); then verdict="FAILED: $reason"; bad=1
      else verdict="refused as mpg123 does ($reason; mpg123: ${mpg123_says:-no audio})"; fi
      continue
    fi
    n=$(samples_of "$out")
    row+=("$n")
    if [[ $target == mp3 ]]; then
      ((n >= reference && n <= reference + 2 * 1152)) || ((n >= by_ffmpeg && n <= by_ffmpeg + 2 * 1152)) ||
        { verdict="LENGTH $target"; bad=1; }
    elif ((n != reference && n != by_ffmpeg)); then
      verdict="LENGTH $target"; bad=1
    fi
  done
  name=${f#"$PWD"/}
  ((${#name} > 60)) && name=${name: -60}
  printf '%-60s %9s %9s %9s %9s  %s\n' "$name" "$reference" "${row[@]}" "$verdict"
done
exit $bad
