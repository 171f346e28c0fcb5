#!/usr/bin/env bash
# Runs docs/parallel/convert-tree.sh with GNU parallel's local "host" (-S :) over a tree of a few
# hundred short files in chunks of 25, with one broken file among them: every target is written
# once, the broken file fails its chunk, a resumed run retries exactly that chunk, a fresh run
# converts nothing, and a wrong option stops the run before any job.
# Usage: check_parallel_recipe.sh SONALTIX_CLI SOURCE_FOLDER
set -euo pipefail
cli=$(realpath "$1") source=$(realpath "$2")
recipe=$source/docs/parallel/convert-tree.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home SONALTIX_CLI=$cli SONALTO_HOSTS=: SONALTO_CHUNK=25
mkdir -p "$HOME"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# 200 copies of a 0.2 s tone in 8 folders, names with a space and a quote among them, and one
# file that is not audio at all.
music=$work/music
for folder in $(seq -f '%02g' 1 8); do
  mkdir -p "$music/album $folder"
  for track in $(seq -f '%02g' 1 25); do
    cp "$source/tests/fixtures/cli/tone.wav" "$music/album $folder/it's track $track.wav"
  done
done
echo "not audio" >"$music/album 05/broken.wav"
sources=201
chunks=9

targets() { (cd "$work/ogg" && find . -type f ! -name '.sonalto-manifest-*' | sort); }
snapshot() { (cd "$work/ogg" && find . -type f ! -name '.sonalto-manifest-*' -printf '%P %s %T@\n' | sort); }
jobs_in() { tail -n +2 "$1" | wc -l; }

# First run: every file but the broken one converted, the run's status counts one failure.
status=0
bash "$recipe" "$music" "$work/ogg" "$work/first.joblog" --to ogg -b 64 >>"$work/lines" || status=$?
[[ $status == 1 ]] || fail "the first run exited $status, not 1 (one chunk with a failed file)"
[[ $(jobs_in "$work/first.joblog") == "$chunks" ]] || fail "the first run did not run every chunk once"
expected=$(cd "$music" && find . -type f -name '*.wav' ! -name broken.wav | sed 's/\.wav$/.ogg/' | sort)
[[ $(targets) == "$expected" ]] || fail "the targets are not one per readable source:
$(diff <(echo "$expected") <(targets) | head)"

# The broken file is mended; the same run resumed runs that one file again, and nothing else.
before=$(snapshot)
cp "$source/tests/fixtures/cli/tone.wav" "$music/album 05/broken.wav"
status=0
bash "$recipe" "$music" "$work/ogg" "$work/first.joblog" --to ogg -b 64 >>"$work/lines" || status=$?
[[ $status == 0 ]] || fail "the resumed run exited $status"
[[ $(jobs_in "$work/first.joblog") == $((chunks + 1)) ]] ||
  fail "the resumed run ran $(($(jobs_in "$work/first.joblog") - chunks)) jobs, not 1"
[[ -s "$work/ogg/album 05/broken.ogg" ]] || fail "the mended file was not converted on resume"
[[ $(snapshot | grep -v 'broken.ogg') == "$before" ]] || fail "the resumed run touched other targets"

# A fresh run over the finished tree: every file runs and is skipped, no target changes.
before=$(snapshot)
status=0
bash "$recipe" "$music" "$work/ogg" "$work/second.joblog" --to ogg -b 64 >>"$work/lines" || status=$?
[[ $status == 0 ]] || fail "the fresh run exited $status"
[[ $(jobs_in "$work/second.joblog") == "$chunks" ]] || fail "the fresh run did not run every chunk"
[[ $(snapshot) == "$before" ]] || fail "the fresh run changed a target"
[[ $(targets | wc -l) == "$sources" ]] || fail "not one target per source after the runs"

# A wrong option: refused once, before any job, with the usage error's status.
status=0
bash "$recipe" "$music" "$work/ogg" "$work/third.joblog" --to ogg --bitrat 64 2>"$work/usage" || status=$?
[[ $status == 2 ]] || fail "a wrong option exited $status, not 2"
[[ ! -e "$work/third.joblog" ]] || fail "a wrong option still started jobs"
grep -q "unknown option '--bitrat'" "$work/usage" || fail "a wrong option was not named: $(cat "$work/usage")"

((failures == 0)) && echo "parallel recipe: $sources files in $chunks chunks, one retried on resume, a re-run wrote nothing"
exit $((failures > 0))
