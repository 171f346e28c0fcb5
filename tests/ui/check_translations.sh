#!/usr/bin/env bash
# Runs lupdate over the window's sources against a copy of each .ts file of the repository and
# fails when a text is untranslated, or when the file still holds a text the sources no longer
# have (a .ts file not brought up to date after a change to the texts).
# Usage: check_translations.sh LUPDATE GENERATE_SCRIPT PROJECT_CMAKE SOURCE_FOLDER: Qt's script
# that turns the project description CMake writes for lupdate (the sources and their include
# paths) into lupdate's project file, and that description.
set -euo pipefail
lupdate=$1 generate=$2 description=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$work/project.json
cmake -DIN_FILE="$description" -DOUT_FILE="$project" -P "$generate"
status=0
for ts in "$source"/src/ui/translations/*.ts; do
  copy=$work/${ts##*/}
  cp "$ts" "$copy"
  "$lupdate" -silent -locations none -project "$project" -ts "$copy" 2>"$work/lupdate.log" || {
    cat "$work/lupdate.log" >&2
    exit 1
  }
  grep -v "will override TRANSLATIONS" "$work/lupdate.log" >&2 || true
  for kind in unfinished vanished obsolete; do
    count=$(grep -c "type=\"$kind\"" "$copy" || true)
    if ((count > 0)); then
      echo "${ts##*/}: $count $kind text(s):" >&2
      grep -B2 "type=\"$kind\"" "$copy" | grep '<source>' | head -20 >&2
      status=1
    fi
  done
  # A text the sources have but the file lacks comes in as new: compare the sources listed.
  if ! diff <(grep -o '<source>.*</source>' "$ts" | sort) \
    <(grep -o '<source>.*</source>' "$copy" | sort) >/dev/null; then
    echo "${ts##*/}: not up to date with the sources (run the target update_translations)" >&2
    status=1
  fi
done
((status == 0)) && echo "translations: every text translated, none vanished"
exit $status
