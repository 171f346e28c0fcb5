#!/usr/bin/env bash
# The time from starting sonaltix to its window on screen, on a virtual X display with a window
# manager: the program, run with SONALTO_STARTUP_PROBE=quit, prints the monotonic clock when its
# window is first exposed and quits; the time is counted from just before the start.
# "Cold" is the first start after the page cache was dropped (needs root; skipped otherwise),
# "warm" the median of ROUNDS starts (default 15) after two unmeasured ones.
#
#   bash bench/startup_time.sh [BUILD_DIR]   (default build; builds sonaltix there when missing)
#   PLATFORM=offscreen to measure without X.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-15}
platform=${PLATFORM:-xcb}
if [[ ! -x $build/sonaltix ]]; then
  cmake --build "$build" -j2 --target sonaltix >/dev/null
fi
program=$PWD/$build/sonaltix

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A user who has started the program before (no help window on the first start) and has no
# other instance running.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/Quillmere" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Options]\nFirstRun=0\n' >"$XDG_CONFIG_HOME/Quillmere/Tonedeck.conf"

if [[ $platform == xcb ]]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
  done
  DISPLAY=$display openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
  export DISPLAY=$display
fi
export QT_QPA_PLATFORM=$platform SONALTO_STARTUP_PROBE=quit

python3 - "$program" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time

program, rounds = sys.argv[1], int(sys.argv[2])

def start_once():
    begun = time.monotonic_ns()
    run = subprocess.run([program], stderr=subprocess.PIPE, text=True, timeout=60)
    for line in run.stderr.splitlines():
        if line.startswith("exposed-at-ns "):
            return (int(line.split()[1]) - begun) / 1e6
    sys.exit("no exposed-at-ns line; the program said:\n" + run.stderr)

def drop_caches():
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as caches:
            caches.write("3\n")
        return True
    except OSError:
        return False

if drop_caches():
    print(f"cold: {start_once():7.1f} ms (page cache dropped)")
else:
    print("cold: not measured (the page cache cannot be dropped here)")
start_once(); start_once()
warm = sorted(start_once() for _ in range(rounds))
print(f"warm: median {statistics.median(warm):7.1f} ms, min {warm[0]:.1f}, max {warm[-1]:.1f} "
      f"over {rounds} starts")
PY
