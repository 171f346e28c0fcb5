#!/usr/bin/env bash
# Runs docs/parallel/convert-tree.sh as on other machines: GNU parallel reaches this machine over
# ssh at 127.0.0.1, through an sshd this script starts on a free loopback port with keys of its
# own (stopped by its PID at the end). Over a small tree of every source kind, it checks that
# every target is written, that a re-run skips everything, and that a run killed part way
# resumes to a complete tree with nothing partial left; then the same for the recipe without a
# shared folder (docs/parallel/convert-remote.sh), whose sources and targets travel by rsync.
# Usage: check_ssh_recipe.sh SONALTIX_CLI SOURCE_FOLDER
set -euo pipefail
cli=$(realpath "$1") source=$(realpath "$2")
recipe=$source/docs/parallel/convert-tree.sh
work=$(mktemp -d)
sshd_pid=
run_pid=
cleanup() {
  [[ -n $run_pid ]] && kill -TERM -- "-$run_pid" 2>/dev/null
  [[ -n $sshd_pid ]] && kill "$sshd_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

sshd=/usr/sbin/sshd
if [[ ! -x $sshd ]]; then
  echo "FAIL: $sshd is missing; install the Debian package openssh-server (scripts/install-deps.sh)" >&2
  exit 1
fi
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
chmod 600 "$work/authorized_keys"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
EOF
# The privilege separation folder the package's service would make.
if [[ $(id -u) == 0 ]]; then mkdir -p /run/sshd; fi
"$sshd" -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
user=$(id -un)
export SONALTO_SSH="ssh -p $port -i $work/user_key -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR"
for _ in $(seq 100); do
  $SONALTO_SSH "$user@127.0.0.1" true 2>/dev/null && break
  sleep 0.1
done
if ! $SONALTO_SSH "$user@127.0.0.1" true; then
  echo "FAIL: no ssh login to 127.0.0.1:$port; sshd said:" >&2
  cat "$work/sshd.log" >&2
  exit 1
fi
export HOME=$work/home SONALTIX_CLI=$cli SONALTO_HOSTS="2/$user@127.0.0.1" SONALTO_CHUNK=8
mkdir -p "$HOME"

# 36 WAV tones, and a FLAC, an Opus and an AIFF file, in folders with a space and a quote.
music=$work/music
for folder in "disc 1" "it's disc 2" "disc 3/extra"; do
  mkdir -p "$music/$folder"
  for track in $(seq -f '%02g' 1 12); do
    cp "$source/tests/fixtures/cli/tone.wav" "$music/$folder/track $track.wav"
  done
done
cp "$source/tests/fixtures/sources/tagged16_stereo.flac" "$music/disc 1/"
cp "$source/tests/fixtures/sources/mono_24k.opus" "$music/it's disc 2/"
cp "$source/tests/fixtures/sources/stereo16.aiff" "$music/disc 3/"
sources=39
expected=$(cd "$music" && find . -type f | sed 's/\.[^.]*$/.ogg/' | sort)

targets() { (cd "$work/ogg" && find . -type f ! -name '.sonalto-manifest-*' | sort); }
snapshot() { (cd "$work/ogg" && find . -type f ! -name '.sonalto-manifest-*' -printf '%P %s %T@\n' | sort); }
leftovers() { find "$work/ogg" -name '.*' -type f ! -name '.sonalto-manifest-*'; }

status=0
started=$(date +%s.%N)
bash "$recipe" "$music" "$work/ogg" "$work/first.joblog" --to ogg -b 64 >"$work/lines" || status=$?
[[ $status == 0 ]] || fail "the first run exited $status"
[[ $(targets) == "$expected" ]] || fail "not one target per source:
$(diff <(echo "$expected") <(targets) | head)"
"$cli" info "$work/ogg" >/dev/null || fail "a target does not read back"

# Again with a new job log: every chunk runs, every file is kept, nothing changes.
before=$(snapshot)
rerun_started=$(date +%s.%N)
status=0
bash "$recipe" "$music" "$work/ogg" "$work/second.joblog" --to ogg -b 64 >>"$work/lines" || status=$?
rerun_ended=$(date +%s.%N)
[[ $status == 0 ]] || fail "the re-run exited $status"
[[ $(snapshot) == "$before" ]] || fail "the re-run changed a target"
manifest=$(find "$work/ogg" -maxdepth 1 -name '.sonalto-manifest-*.jsonl')
[[ -n $manifest && $(wc -l <"$manifest") == "$sources" ]] ||
  fail "the machine's manifest does not hold one line per file"

# Killed part way: one job at a time, stopped once the first targets are there; then resumed
# with the same job log, the tree is complete and nothing partial is left.
rm -rf "$work/ogg"
export SONALTO_HOSTS="1/$user@127.0.0.1" SONALTO_CHUNK=4
setsid bash "$recipe" "$music" "$work/ogg" "$work/killed.joblog" --to ogg -b 64 >>"$work/lines" 2>&1 &
run_pid=$!
for _ in $(seq 300); do
  [[ $(targets 2>/dev/null | wc -l) -ge 4 ]] && break
  sleep 0.05
done
kill -TERM -- "-$run_pid" 2>/dev/null || true
wait "$run_pid" 2>/dev/null || true
run_pid=
# The remote jobs stop with their ssh connection.
for _ in $(seq 100); do
  pgrep -f "$cli convert" >/dev/null || break
  sleep 0.1
done
[[ $(targets | wc -l) -lt $sources ]] || fail "the run was not stopped before its end"
status=0
bash "$recipe" "$music" "$work/ogg" "$work/killed.joblog" --to ogg -b 64 >>"$work/lines" || status=$?
[[ $status == 0 ]] || fail "the resumed run exited $status"
[[ $(targets) == "$expected" ]] || fail "the resumed run left the tree incomplete:
$(diff <(echo "$expected") <(targets) | head)"
[[ -z $(leftovers) ]] || fail "partial files were left: $(leftovers)"
"$cli" info "$work/ogg" >/dev/null || fail "a target of the resumed run does not read back"

# Without a shared folder: the sources go to the host's own work folder and the targets come back.
remote_recipe=$source/docs/parallel/convert-remote.sh
export SONALTO_REMOTE_DIR=$work/remote
status=0
bash "$remote_recipe" "$music" "$work/ogg-remote" "$user@127.0.0.1" -- --to ogg -b 64 \
  >"$work/remote-lines" || status=$?
[[ $status == 0 ]] || fail "the recipe without a shared folder exited $status"
remote_targets() { (cd "$work/ogg-remote" && find . -type f | sort); }
[[ $(remote_targets) == "$expected" ]] || fail "without a shared folder, not one target per source:
$(diff <(echo "$expected") <(remote_targets) | head)"
[[ $(wc -l <"$work/remote-lines") == "$sources" ]] || fail "without a shared folder, not a line per file"
before=$(cd "$work/ogg-remote" && find . -type f -printf '%P %s %T@\n' | sort)
status=0
bash "$remote_recipe" "$music" "$work/ogg-remote" "$user@127.0.0.1" -- --to ogg -b 64 \
  >"$work/remote-lines" || status=$?
[[ $status == 0 ]] || fail "the recipe without a shared folder exited $status when run again"
[[ $(cd "$work/ogg-remote" && find . -type f -printf '%P %s %T@\n' | sort) == "$before" ]] ||
  fail "the recipe without a shared folder changed a target when run again"
grep -q $'\tTarget exists and skipped\t' "$work/remote-lines" ||
  fail "the recipe without a shared folder converted again what was there"

per_file=$(echo "($rerun_ended - $rerun_started) * 1000 / $sources" | bc)
((failures == 0)) &&
  echo "ssh recipe: $sources files over ssh, re-run in $per_file ms a file, a killed run resumed whole, and without a shared folder"
exit $((failures > 0))
