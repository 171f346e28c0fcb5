#!/usr/bin/env bash
# Builds the Debian package in a Release build folder of its own (build-deb/), checks it with
# lintian (no error allowed), checks that its Depends came from dpkg-shlibdeps, then installs it
# with apt-get, runs the installed programs (a conversion included) and removes it again.
# Installing needs root and apt-get; without them that part is skipped, and the output says so.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# SONALTO_STRICT_WARNINGS=ON (scripts/test.sh sets it) makes this the strict optimised build: some
# warnings need the optimiser's inlining to be found at all.
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF "${launcher[@]}" \
  -DSONALTO_STRICT_WARNINGS="${SONALTO_STRICT_WARNINGS:-OFF}" >/dev/null
cmake --build build-deb -j"$(nproc)"
rm -f build-deb/sonalto_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(echo build-deb/sonalto_*.deb)
echo "check-package: built $deb"

# lintian's warnings are shown; an error fails the check.
lintian --fail-on error --info "$deb"

# The libraries of the programs, found by dpkg-shlibdeps, not a list kept by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "check-package: Depends: $depends"
for library in libvorbisenc2 libmp3lame0 libtag1v5 libqt6widgets6 libqt6network6 libc6; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] || {
    echo "check-package: Depends lacks $library" >&2
    exit 1
  }
done

if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  echo "check-package: SKIPPED installing the package: this needs root and apt-get" >&2
  exit 0
fi
if dpkg-query -W -f='${Status}' sonalto 2>/dev/null | grep -q 'install ok installed'; then
  echo "check-package: SKIPPED installing the package: a sonalto package is installed already" >&2
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
trap 'apt-get remove -y -qq sonalto >/dev/null || true' EXIT
apt-get install -y -qq "./$deb" >/dev/null
/usr/bin/sonaltix-cli --version
QT_QPA_PLATFORM=offscreen /usr/bin/sonaltix --version
work=$(mktemp -d)
trap 'rm -rf "$work"; apt-get remove -y -qq sonalto >/dev/null || true' EXIT
cp tests/fixtures/cli/tone.wav "$work/tone.wav"
/usr/bin/sonaltix-cli convert --defaults --to ogg -q --out "$work/out" "$work/tone.wav"
/usr/bin/sonaltix-cli info "$work/out/tone.ogg"
[[ $(/usr/bin/sonaltix-cli info "$work/out/tone.ogg") == *tone.ogg* ]]
man -w sonaltix-cli >/dev/null
echo "check-package: installed, converted a file, removed again"
