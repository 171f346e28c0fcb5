#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the C++ files this tree changed against
# the main branch (TIDY_BASE, default origin/main), as many files at once as there are cores.
# A tree that changed nothing against it (a clean clone, as in CI) gets every file of src/, the
# program itself; TIDY_ALL=1, or no such branch, adds tests/, bench/ and fuzz/. Any finding
# fails. The one argument is a build folder with compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tidy.sh BUILD_FOLDER}
base=${TIDY_BASE:-origin/main}

files=()
if [[ ${TIDY_ALL:-0} != 1 ]] && merge_base=$(git merge-base HEAD "$base" 2>/dev/null); then
  # A changed header is checked through every file of the tree that includes it.
  mapfile -t files < <(git diff --name-only --diff-filter=d "$merge_base" -- \
    'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp')
  mapfile -t headers < <(git diff --name-only --diff-filter=d "$merge_base" -- \
    'src/*.h' 'tests/*.h' 'bench/*.h' 'fuzz/*.h')
  for header in "${headers[@]}"; do
    mapfile -t -O "${#files[@]}" files < <(grep -rlF --include='*.cpp' \
      "\"${header#src/}\"" src tests bench fuzz || true)
  done
  echo "tidy: ${#files[@]} files changed since $base"
  if ((${#files[@]} == 0)); then
    mapfile -t files < <(find src -name '*.cpp')
    echo "tidy: nothing changed, so all ${#files[@]} files of src/"
  fi
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp')
  echo "tidy: all ${#files[@]} files"
fi
# Only files the build compiles have compile commands.
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u |
  grep -Fxf <(python3 -c 'import json,os,sys
for e in json.load(open(sys.argv[1])): print(os.path.relpath(e["file"]))' \
    "$build/compile_commands.json") || true)
((${#files[@]})) || exit 0
# Compiler warnings are the build's job; these runs report the checks only.
printf '%s\n' "${files[@]}" |
  xargs -P"$(nproc)" -n4 clang-tidy -p "$build" --quiet --extra-arg=-w
