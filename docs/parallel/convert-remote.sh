#!/usr/bin/env bash
# Converts every audio file sonaltix-cli reads under SOURCE_ROOT into OUT_ROOT, keeping the
# folders, on machines that share no folder with this one: the list of files is split into one
# part per host, each host gets its part of the sources by rsync into a work folder of its own,
# converts it on all its cores, and its targets come back by rsync.
#
#   convert-remote.sh SOURCE_ROOT OUT_ROOT HOST... -- [sonaltix-cli convert options...]
#
# for example
#   convert-remote.sh ~/Music ~/ogg alpha beta -- --to ogg -b 96
#
# Environment:
#   SONALTO_SSH         the ssh command (default: ssh)
#   SONALTIX_CLI        the program, here and on each host (default: sonaltix-cli)
#   SONALTO_REMOTE_DIR  the work folder on each host (default: .sonalto-work in its home); it
#                       keeps the copied sources and the targets, so a run again copies and
#                       converts only what was added
#
# A usage error stops the run before anything is copied. Exits 0 when every host converted all
# of its part, else 1; each failed file's line names it and its reason.
set -euo pipefail

if (($# < 4)); then
  sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
source_root=$(cd "$1" && pwd)
out_root=$2
shift 2
hosts=()
while (($#)) && [[ $1 != -- ]]; do
  hosts+=("$1")
  shift
done
if [[ ${1:-} != -- || ${#hosts[@]} == 0 ]]; then
  sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
shift
mkdir -p "$out_root"
out_root=$(cd "$out_root" && pwd)
cli=${SONALTIX_CLI:-sonaltix-cli}
ssh=${SONALTO_SSH:-ssh}
remote=${SONALTO_REMOTE_DIR:-.sonalto-work}

status=0
"$cli" convert --defaults "$@" --dry-run -q --out "$out_root" --files-from /dev/null \
  >/dev/null || status=$?
if ((status == 2)); then exit 2; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The list relative to SOURCE_ROOT, without the targets when OUT_ROOT is inside it, dealt out
# to the hosts in turn.
"$cli" info --list -0 "$source_root" |
  awk -v RS='\0' -v ORS='\0' -v root="$source_root/" -v out="$out_root/" \
    -v parts="${#hosts[@]}" -v dir="$work" \
    'index($0, out) != 1 && index($0, root) == 1 {
       print substr($0, length(root) + 1) > (dir "/part." (n++ % parts)) }'

printf -v options ' %q' "$@"
printf -v command 'mkdir -p %q/music %q/ogg && cd %q/music && %q convert --defaults%s --if-exists skip -q --out ../ogg --mirror --relative-to . -0 --files-from -' \
  "$remote" "$remote" "$remote" "$cli" "$options"

for i in "${!hosts[@]}"; do
  part=$work/part.$i
  [[ -s $part ]] || continue
  host=${hosts[$i]}
  (
    $ssh "$host" "mkdir -p $(printf %q "$remote")/music"
    # --from0 and a list relative to the source folder: names with spaces, quotes and line
    # breaks arrive as they are, under the same relative paths.
    rsync -a --from0 --files-from="$part" -e "$ssh" "$source_root/" "$host:$remote/music/"
    result=0
    $ssh "$host" "$command" <"$part" >"$work/lines.$i" || result=$?
    rsync -a -e "$ssh" "$host:$remote/ogg/" "$out_root/"
    tr '\0' '\n' <"$work/lines.$i"
    exit "$result"
  ) &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
exit "$status"
