#!/usr/bin/env bash
# Installs, as root on Debian 12, whatever the build and the tests need and is not there yet.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libvorbis-dev libogg-dev libmp3lame-dev libmpg123-dev libresample1-dev libgsm1-dev libtag1-dev
  zlib1g-dev
  # the sources that are never targets: FLAC, Opus, AIFF and Wave64
  libflac-dev libopusfile-dev libopus-dev libsndfile1-dev
  # Opus targets
  libopusenc-dev
  # names made from tags in Unicode's composed form
  libutf8proc-dev
  # loudness measurement (EBU R128, ReplayGain 2.0)
  libebur128-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  # the window on a virtual X display with a window manager, for scripts/screenshots.sh and
  # bench/startup_time.sh
  xvfb x11-utils openbox
  # Qt's own translations: the standard buttons in the German pictures
  qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  # the formatting and static-analysis gates of scripts/test.sh
  clang-format clang-tidy
  # the fuzz targets (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # third-party audio tools the tests compare against
  sox ffmpeg lame vorbis-tools python3-mutagen twolame flac opus-tools
  # a ReplayGain 2.0 scanner the loudness tests compare against
  loudgain
  # decoders and checkers of MP3 targets: gapless length, header and frame errors
  mpg123 mp3val
  # taskset: the default jobs under a narrower affinity mask
  util-linux
  # the benchmark scripts: peak memory of a run, and runs without flushes to disk
  time bc eatmydata
  # the manual pages and the checks of what is installed and packaged
  scdoc man-db desktop-file-utils appstream bash-completion dpkg-dev file lintian
  # hardening-check, run on the packaged programs; zsh and fish load the generated completions
  devscripts zsh fish
  # the translations: lupdate and lrelease
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # the recipe for several machines (docs/parallel.md), tested over ssh to this machine
  parallel openssh-server openssh-client rsync
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
