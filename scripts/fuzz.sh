#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 30), as many
# at once as there are cores. Seeds are the fixture files (read where they lie) and the inputs
# make_fuzz_seeds writes, and nothing else: each run starts from an empty corpus folder, so its
# outcome never depends on what an earlier run found. A crash, a leak, a timeout or a sanitizer
# report fails the run and prints the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD:-build-fuzz}
fixtures=$PWD/tests/fixtures

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONALTO_FUZZ=ON -DSONALTO_TESTS=OFF -DSONALTO_GUI=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

generated=$build/seeds
rm -rf "$generated"
"$build/fuzz/make_fuzz_seeds" "$generated"
# The decoders' fixtures behind the byte that picks the decoder in source_decoders_fuzzer.
mkdir -p "$generated/sources"
prefix_seeds() {
  local byte=$1
  shift
  for file in "$@"; do
    { printf "\\$byte"; cat "$file"; } >"$generated/sources/$byte-$(basename "$file")"
  done
}
prefix_seeds 000 "$fixtures"/sources/*.flac "$fixtures"/sources/flac_in_ogg.oga
prefix_seeds 001 "$fixtures"/sources/*.opus
prefix_seeds 002 "$fixtures"/sources/*.aif*
prefix_seeds 003 "$fixtures"/sources/*.w64

# The comments of the tagged fixtures, one a line, for flac_target_tags_fuzzer.
mkdir -p "$generated/comments"
for file in "$fixtures"/tags/*.ogg; do
  vorbiscomment -l "$file" >"$generated/comments/$(basename "$file").txt" 2>/dev/null || true
done
metaflac --export-tags-to=- "$fixtures/sources/tagged16_stereo.flac" \
  >"$generated/comments/tagged16_stereo.txt" 2>/dev/null || true

# Comma-separated seed files of a target, from shell patterns.
seeds_of() {
  local files=()
  shopt -s nullglob globstar
  for pattern in "$@"; do files+=($pattern); done
  shopt -u nullglob globstar
  local IFS=,
  echo "${files[*]}"
}

declare -A seeds=(
  [wav_reader_fuzzer]=$(seeds_of "$fixtures/**/*.wav")
  [mp3_decoder_fuzzer]=$(seeds_of "$fixtures/**/*.mp3")
  [ogg_decoder_fuzzer]=$(seeds_of "$fixtures/**/*.ogg")
  [id3v1_fuzzer]=$(seeds_of "$fixtures/tags/*.mp3" "$fixtures/stream/id3v1.mp3")
  [id3v2_fuzzer]=$(seeds_of "$fixtures/tags/id3v2*.mp3")
  [wav_tags_fuzzer]=$(seeds_of "$fixtures/**/*.wav")
  [vorbis_comment_fuzzer]=$(seeds_of "$fixtures/tags/*.ogg" "$generated/settings/*.ini")
  [shell_link_fuzzer]=$(seeds_of "$generated/shell_link/*.lnk")
  [settings_fuzzer]=$(seeds_of "$generated/settings/*.ini")
  [ogg_content_fuzzer]=$(seeds_of "$fixtures/sources/*.oga" "$fixtures/sources/*.opus" "$fixtures/**/*.ogg")
  [source_decoders_fuzzer]=$(seeds_of "$generated/sources/*")
  [flac_target_tags_fuzzer]=$(seeds_of "$generated/comments/*")
)
targets=(wav_reader_fuzzer mp3_decoder_fuzzer ogg_decoder_fuzzer id3v1_fuzzer id3v2_fuzzer
  wav_tags_fuzzer vorbis_comment_fuzzer shell_link_fuzzer settings_fuzzer ogg_content_fuzzer
  source_decoders_fuzzer flac_target_tags_fuzzer)

# Options of one target's run. The MP3 decoder's inputs differ in cost tenfold and more: each
# switch of sample rate in a stream copies the resampling filter's tables (2 x 272 KiB a
# channel), and under AddressSanitizer every such block is a fresh mapping, so an input that
# switches a few dozen times takes milliseconds where a plain one takes a tenth of that. Scaling
# the schedule by the execution time gives the cheap inputs more turns: several times the
# executions, and as many edges, in the same time; every input is checked as before.
declare -A options=(
  [mp3_decoder_fuzzer]=-entropic_scale_per_exec_time=1
)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0

run_one() {
  local target=$1
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target/
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  "$build/fuzz/$target" "$corpus" -seed_inputs="${seeds[$target]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$artifacts" -print_final_stats=1 ${options[$target]:-} \
    >"$build/$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  run_one "$target" &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed+=("${targets[$i]}")
done

printf '%-24s %12s %8s %8s %8s\n' target executions exec/s edges corpus
for target in "${targets[@]}"; do
  log=$build/$target.log
  # A target that never ran (its binary missing, a crash at start) has no statistics: its row
  # shows "?" and its report follows below, instead of the table stopping the script.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -1) || true
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" 2>/dev/null | tail -1) || true
  edges=$(grep -oE 'cov: [0-9]+' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2) || true
  units=$(find "$build/corpus/$target" -type f 2>/dev/null | wc -l) || true
  printf '%-24s %12s %8s %8s %8s\n' "$target" "${runs:-?}" "${rate:-?}" "${edges:-?}" "$units"
done

for target in "${failed[@]}"; do
  echo
  echo "=== $target failed; its report:"
  grep -vE '^#[0-9]+' "$build/$target.log" 2>/dev/null | tail -60 || true
  for input in "$build/artifacts/$target"/*; do
    [[ -f $input ]] || continue
    echo "--- reproducer $input (rerun: $build/fuzz/$target $input), base64:"
    base64 -w 76 "$input" | head -200
  done
done
((${#failed[@]} == 0))
