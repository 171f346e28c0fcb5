#!/usr/bin/env bash
# Converts every OGG, MP3 and WAV file under SOURCE_ROOT into OUT_ROOT, keeping the folders, one
# file per job, spread by GNU parallel over the machines of SONALTO_HOSTS. SOURCE_ROOT and
# OUT_ROOT must be the same paths on every machine (a shared folder: NFS, SMB, sshfs).
#
#   convert-tree.sh SOURCE_ROOT OUT_ROOT JOBLOG [sonaltix-cli convert options...]
#
# The options are those of `sonaltix-cli convert` (--to is required), for example
#   convert-tree.sh /srv/music /srv/ogg /srv/ogg/convert.joblog --to ogg -b 96 -r 44100 -c 2
#
# Environment:
#   SONALTO_HOSTS  parallel's --sshlogin list, e.g. "8/alpha,8/beta,:" (":" is this machine,
#                  the default); a number and a slash before a host is its number of jobs
#   SONALTIX_CLI   the program to run on each machine (default: sonaltix-cli)
#
# Safe to run again at any time. A run's list of files is kept beside its job log (JOBLOG.files),
# because parallel knows its jobs by their number in that list: run again with the same JOBLOG
# and exactly the files that failed or never ran are run again (--resume-failed), even when files
# were added meanwhile. A run with a new JOBLOG lists the tree again; a target that exists is
# kept (--if-exists skip), so it converts only what was added. Exits with the number of files
# that failed (0: all done), as parallel counts them.
set -euo pipefail

if (($# < 4)); then
  sed -n '2,9s/^# \{0,1\}//p' "$0" >&2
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

# The command every job runs, quoted once here for the remote shell; parallel quotes {} itself.
# -j 1: parallel runs one job per core already. The target's folder is the source's ({//}).
printf -v options ' %q' "$@"
printf -v command 'cd %q && %q convert --defaults%s --if-exists skip -q -j 1 --out %q/{//} {}' \
  "$source_root" "${SONALTIX_CLI:-sonaltix-cli}" "$options" "$out_root"

files=$joblog.files
if [[ ! -e $files ]]; then
  if [[ -e $joblog ]]; then
    echo "convert-tree.sh: $joblog has no list of files beside it; use a new job log" >&2
    exit 2
  fi
  # Never the targets, when OUT_ROOT is inside SOURCE_ROOT.
  (cd "$source_root" && find . -path "./${out_root#"$source_root"/}" -prune -o -type f \
    \( -iname '*.ogg' -o -iname '*.mp3' -o -iname '*.wav' \) -print0 | sort -z) >"$files.new"
  mv "$files.new" "$files"
fi

parallel --will-cite -0 --arg-file "$files" --sshlogin "${SONALTO_HOSTS:-:}" \
  --joblog "$joblog" --resume-failed --halt never "$command"
