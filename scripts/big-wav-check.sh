#!/usr/bin/env bash
# Makes a sparse 5 GiB RF64 WAV file (16-bit stereo, 44100 Hz: 8 h 27 min of silence with a tone
# at its very end, past the 4 GiB mark), lists it and converts it whole to MP3, and checks the
# target's length with ffprobe. Too slow for the test suite; run by hand:
#     scripts/big-wav-check.sh [build/sonaltix-cli]
set -euo pipefail
cli=${1:-build/sonaltix-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/big.wav" <<'PY'
import math, struct, sys
data = 5 << 30
frames = data // 4
tone = b''.join(struct.pack('<hh', int(8000 * math.sin(i / 10)), 0) for i in range(44100))
with open(sys.argv[1], 'wb') as f:
    f.write(b'RF64' + struct.pack('<I', 0xFFFFFFFF) + b'WAVE')
    f.write(b'ds64' + struct.pack('<IQQQI', 28, data + 72, data, frames, 0))
    f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 2, 44100, 44100 * 4, 4, 16))
    f.write(b'data' + struct.pack('<I', 0xFFFFFFFF))
    start = f.tell()
    f.truncate(start + data)
    f.seek(start + data - len(tone))
    f.write(tone)
PY
ls -ls "$work/big.wav"
"$cli" info "$work/big.wav"
time "$cli" convert --to mp3 --all-pairs --bitrate 32 --out "$work" "$work/big.wav"
expected=$(python3 -c 'print((5 << 30) / 4 / 44100)')
actual=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/big.mp3")
echo "length: expected $expected s, converted $actual s"
python3 -c "import sys; sys.exit(abs($actual - $expected) > 0.1)"
# The tone at the end, past 4 GiB, made it into the target.
level=$(ffmpeg -nostdin -v info -sseof -1 -i "$work/big.mp3" -af volumedetect -f null - 2>&1 |
  sed -n 's/.*max_volume: \(.*\) dB/\1/p')
echo "level of the last second: $level dB"
python3 -c "import sys; sys.exit(not float('${level:--100}') > -30)"
echo "big WAV check passed"
