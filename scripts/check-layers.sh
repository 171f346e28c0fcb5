#!/usr/bin/env bash
# Lists each source folder's includes of other folders and fails when a file includes a folder
# that sits above its own. The layers, bottom to top:
#   base <- tags <- codecs <- settings, filelist <- convert <- cli, ui
set -euo pipefail
cd "$(dirname "$0")/../src"

# The folders each folder may include besides itself.
declare -A allowed=(
  [base]=""
  [tags]="base"
  [codecs]="base tags"
  [settings]="base tags codecs"
  [filelist]="base tags codecs"
  [convert]="base tags codecs settings filelist"
  [cli]="base tags codecs settings filelist convert"
  [ui]="base tags codecs settings filelist convert"
)

status=0
for folder in */; do
  folder=${folder%/}
  if [[ ! -v allowed[$folder] ]]; then
    echo "check-layers: src/$folder has no place in the layers" >&2
    status=1
    continue
  fi
  used=$(grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$folder" |
    sed -E 's/.*"([a-z_]+)\/$/\1/' | sort -u | grep -vx "$folder" || true)
  echo "src/$folder includes: ${used//$'\n'/ }"
  for other in $used; do
    if [[ " ${allowed[$folder]} " != *" $other "* ]]; then
      echo "check-layers: src/$folder includes src/$other, which is above it or beside it:" >&2
      grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$other/" "$folder" >&2
      status=1
    fi
  done
done
exit $status
