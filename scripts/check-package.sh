#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages, sonalto-cli and sonalto, in a Release build folder of its own
# (build-deb/) with Debian's hardening flags (dpkg-buildflags), then checks them: lintian
# --pedantic (no error, no hardening tag), hardening-check on both programs, Depends found by
# dpkg-shlibdeps, and the command line's package free of the window's libraries. Counts what each
# package pulls onto a machine with nothing installed, then installs sonalto-cli alone with
# apt-get, converts a file with it, adds sonalto, starts the window's program, and removes both.
# Installing needs root and apt-get; without them that part is skipped, and the output says so.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Every hardening feature Debian knows, BIND_NOW included. CMake reads no CPPFLAGS, so the
# fortify define goes in with the compiler flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
# Debian 12's flags leave out what later releases add on amd64 and hardening-check asks for:
# stack clash protection and control-flow protection (CET).
if [[ $(dpkg --print-architecture) == amd64 ]]; then
  cppflags+=" -fstack-clash-protection -fcf-protection"
fi
# SONALTO_STRICT_WARNINGS=ON (scripts/test.sh sets it) makes this the strict optimised build: some
# warnings need the optimiser's inlining to be found at all.
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DSONALTO_TESTS=OFF "${launcher[@]}" \
  -DSONALTO_STRICT_WARNINGS="${SONALTO_STRICT_WARNINGS:-OFF}" \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb -j"${SONALTO_JOBS:-$(nproc)}"
rm -f build-deb/*.deb
(cd build-deb && cpack -G DEB >/dev/null)
cli_deb=$(echo build-deb/sonalto-cli_*.deb)
window_deb=$(echo build-deb/sonalto_*.deb)
for deb in "$cli_deb" "$window_deb"; do
  [[ -f $deb ]] || { echo "check-package: $deb was not built" >&2; exit 1; }
  echo "check-package: built $deb"
done

# lintian's warnings and pedantic notes are shown; an error, or any tag about hardening, fails.
for deb in "$cli_deb" "$window_deb"; do
  report=$(lintian --pedantic --fail-on error --info "$deb") || {
    printf '%s\n' "$report"
    echo "check-package: lintian found errors in $deb" >&2
    exit 1
  }
  [[ -z $report ]] || printf '%s\n' "$report"
  if grep -Eq '^[EWIPX]: [^ ]+( [^ ]+)?: hardening-' <<<"$report"; then
    echo "check-package: lintian reports missing hardening in $deb" >&2
    exit 1
  fi
done

# PIE, stack protector, fortified functions, RELRO and BIND_NOW in each program as packaged.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for deb in "$cli_deb" "$window_deb"; do dpkg-deb -x "$deb" "$unpacked"; done
# Control-flow integrity is not asked: Debian 12's C library and start files carry no CET mark,
# so no program linked there has one (its own packages fail that check the same way).
hardening-check --nocfprotection "$unpacked/usr/bin/sonaltix-cli" "$unpacked/usr/bin/sonaltix"

# The libraries of the programs, found by dpkg-shlibdeps, not a list kept by hand; the command
# line's package names none of the window's.
has_depend() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
window_depends=$(dpkg-deb -f "$window_deb" Depends)
echo "check-package: sonalto-cli Depends: $cli_depends"
echo "check-package: sonalto Depends: $window_depends"
for library in libvorbisenc2 libmp3lame0 libtag1v5 libqt6core6 libc6; do
  has_depend "$cli_depends" "$library" || { echo "check-package: sonalto-cli lacks $library" >&2; exit 1; }
done
for library in libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 libqt6svg6; do
  if has_depend "$cli_depends" "$library"; then
    echo "check-package: sonalto-cli depends on the window's $library" >&2
    exit 1
  fi
done
for library in libqt6widgets6 libqt6network6 libqt6svg6 libvorbisenc2 libc6; do
  has_depend "$window_depends" "$library" || { echo "check-package: sonalto lacks $library" >&2; exit 1; }
done

# What each package brings onto a machine with nothing installed: apt's plan against an empty
# package status, so the count does not depend on what this machine has already.
empty_status=$(mktemp)
trap 'rm -rf "$unpacked" "$empty_status"' EXIT
planned_count() {
  apt-get install -s -qq -o Dir::State::status="$empty_status" --no-install-recommends "./$1" 2>/dev/null |
    grep -c '^Inst '
}
if command -v apt-get >/dev/null; then
  cli_count=$(planned_count "$cli_deb") window_count=$(planned_count "$window_deb")
  echo "check-package: on an empty machine, sonalto-cli installs $cli_count packages, sonalto $window_count"
  ((cli_count > 0 && cli_count < window_count)) || {
    echo "check-package: sonalto-cli should pull in fewer packages than sonalto" >&2
    exit 1
  }
fi

if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  echo "check-package: SKIPPED installing the packages: this needs root and apt-get" >&2
  exit 0
fi
for package in sonalto sonalto-cli; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "check-package: SKIPPED installing the packages: $package is installed already" >&2
    exit 0
  fi
done
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
trap 'rm -rf "$unpacked" "$empty_status" "$work"; apt-get remove -y -qq sonalto sonalto-cli >/dev/null 2>&1 || true' EXIT

# The command line alone: it runs, converts, and loads none of the window's libraries.
apt-get install -y -qq "./$cli_deb" >/dev/null
! dpkg-query -W -f='${Status}' sonalto 2>/dev/null | grep -q 'install ok installed'
/usr/bin/sonaltix-cli --version
cp tests/fixtures/cli/tone.wav "$work/tone.wav"
/usr/bin/sonaltix-cli convert --defaults --to ogg -q --out "$work/out" "$work/tone.wav"
[[ $(/usr/bin/sonaltix-cli info "$work/out/tone.ogg") == *tone.ogg* ]]
if ldd /usr/bin/sonaltix-cli | grep -E 'libQt6(Gui|Widgets|Network|DBus)'; then
  echo "check-package: the installed sonaltix-cli loads the window's libraries" >&2
  exit 1
fi
man -w sonaltix-cli >/dev/null
for completion in /usr/share/bash-completion/completions/sonaltix-cli \
  /usr/share/zsh/vendor-completions/_sonaltix-cli /usr/share/fish/vendor_completions.d/sonaltix-cli.fish \
  /usr/share/doc/sonalto-cli/copyright; do
  [[ -s $completion ]] || { echo "check-package: $completion is missing" >&2; exit 1; }
done

# Then the window beside it.
apt-get install -y -qq "./$window_deb" >/dev/null
QT_QPA_PLATFORM=offscreen /usr/bin/sonaltix --version
man -w sonaltix >/dev/null
[[ -s /usr/share/applications/sonaltix.desktop && -s /usr/share/doc/sonalto/copyright ]]

apt-get remove -y -qq sonalto sonalto-cli >/dev/null
[[ ! -e /usr/bin/sonaltix-cli && ! -e /usr/bin/sonaltix ]]
echo "check-package: installed sonalto-cli alone, converted a file, added sonalto, removed both"
