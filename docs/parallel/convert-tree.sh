#!/usr/bin/env bash
# Converts every audio file sonaltix-cli reads under SOURCE_ROOT into OUT_ROOT, keeping the
# folders, in jobs of a chunk of files each, spread by GNU parallel over the machines of
# SONALTO_HOSTS. SOURCE_ROOT and OUT_ROOT must be the same paths on every machine (a shared
# folder: NFS, SMB, sshfs).
#
#   convert-tree.sh SOURCE_ROOT OUT_ROOT JOBLOG [sonaltix-cli convert options...]
#
# The options are those of `sonaltix-cli convert` (--to is required), for example
#   convert-tree.sh /srv/music /srv/ogg /srv/ogg/convert.joblog --to ogg -b 96 -r 44100 -c 2
#
# Environment:
#   SONALTO_HOSTS  parallel's --sshlogin list, e.g. "8/alpha,8/beta,:" (":" is this machine,
#                  the default); a number and a slash before a host is its number of jobs
#   SONALTO_CHUNK  files per job (default 500): a job costs a connection and a start, so each
#                  carries many files
#   SONALTO_SSH    the ssh command parallel runs (default: parallel's own, ssh)
#   SONALTIX_CLI   the program to run on each machine (default: sonaltix-cli)
#
# Safe to run again at any time. The program lists the tree itself (`info --list`), so every
# format it reads is converted. The list is kept beside the job log (JOBLOG.files): parallel
# knows its jobs by their number, so a run with the same JOBLOG runs again exactly the chunks
# that failed or never ran. A run with a new JOBLOG lists the tree again; each machine keeps a
# manifest in OUT_ROOT (.sonalto-manifest-HOST.jsonl) and a target that exists is kept
# (--if-exists skip), so only what was added is read and converted. A usage error (a wrong
# option) stops the run before any job starts. Exits with the number of chunks that had a failed
# file (0: all done), as parallel counts them; each failed file's line names it and its reason.
set -euo pipefail

if (($# < 4)); then
  sed -n '2,10s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
source_root=$(cd "$1" && pwd)
out_root=$2
joblog=$3
shift 3
mkdir -p "$out_root"
out_root=$(cd "$out_root" && pwd)
if [[ $out_root == "$source_root" ]]; then
  echo "convert-tree.sh: OUT_ROOT must be another folder than SOURCE_ROOT" >&2
  exit 2
fi
cli=${SONALTIX_CLI:-sonaltix-cli}
chunk=${SONALTO_CHUNK:-500}

# A wrong option is the same for every file: found here, once, instead of in every job.
status=0
"$cli" convert --defaults "$@" --dry-run -q --out "$out_root" --mirror \
  --relative-to "$source_root" --files-from /dev/null >/dev/null || status=$?
if ((status == 2)); then exit 2; fi

files=$joblog.files
if [[ ! -e $files ]]; then
  if [[ -e $joblog ]]; then
    echo "convert-tree.sh: $joblog has no list of files beside it; use a new job log" >&2
    exit 2
  fi
  # Never the targets, when OUT_ROOT is inside SOURCE_ROOT.
  "$cli" info --list -0 "$source_root" |
    awk -v RS='\0' -v ORS='\0' -v out="$out_root/" 'index($0, out) != 1' | sort -z >"$files.new"
  mv "$files.new" "$files"
fi

# Each job reads its chunk of the list on standard input; -j 1, as parallel runs one job per
# core of each machine already. Quoted once here for the remote shell.
printf -v options ' %q' "$@"
printf -v command '%q convert --defaults%s --if-exists skip -q -j 1 --out %q --mirror --relative-to %q -0 --files-from - --manifest %q/.sonalto-manifest-"$(hostname)".jsonl' \
  "$cli" "$options" "$out_root" "$source_root" "$out_root"

ssh_option=()
if [[ -n ${SONALTO_SSH:-} ]]; then ssh_option=(--ssh "$SONALTO_SSH"); fi
parallel --will-cite --pipe -N "$chunk" --recend '\0' --sshlogin "${SONALTO_HOSTS:-:}" \
  "${ssh_option[@]}" --joblog "$joblog" --resume-failed --halt never "$command" <"$files"
