#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks every file it puts there: the two programs,
# the desktop entry, the icons, the help, the manual pages, the shell completion and the AppStream
# metadata, each with the tool that validates its kind.
# Usage: check_install.sh BUILD_FOLDER SOURCE_FOLDER VERSION
set -euo pipefail
build=$1 source=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files, no more and no fewer.
expected=(
  bin/sonaltix bin/sonaltix-cli
  share/applications/sonaltix.desktop
  share/bash-completion/completions/sonaltix-cli
  share/fish/vendor_completions.d/sonaltix-cli.fish
  share/zsh/vendor-completions/_sonaltix-cli
  share/icons/hicolor/16x16/apps/sonaltix.png
  share/icons/hicolor/32x32/apps/sonaltix.png
  share/icons/hicolor/48x48/apps/sonaltix.png
  share/icons/hicolor/scalable/apps/sonaltix.svg
  share/man/man1/sonaltix-cli.1.gz share/man/man1/sonaltix.1.gz
  share/metainfo/com.example.sonalto.metainfo.xml
)
for page in "$source"/src/ui/help/*; do expected+=("share/sonalto/help/${page##*/}"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the list above (< missing, > not expected)"

# The programs run from where they are installed.
for program in sonaltix sonaltix-cli; do
  [[ -x $prefix/bin/$program ]] || fail "$program is not executable"
  out=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version 2>/dev/null) || fail "$program --version"
  [[ $out == *"$version"* ]] || fail "$program --version printed '$out', not $version"
done

# The desktop entry opens files with the window and names the audio types it reads.
entry=$prefix/share/applications/sonaltix.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=sonaltix %F' "$entry" || fail "the entry's Exec does not pass files as %F"
mime=$(sed -n 's/^MimeType=//p' "$entry")
for type in audio/x-wav audio/mpeg audio/ogg audio/x-vorbis+ogg audio/flac audio/x-flac \
  audio/x-opus+ogg audio/x-aiff; do
  [[ ";$mime" == *";$type;"* ]] || fail "MimeType lacks $type"
done

# Each icon has the size of its folder (a PNG's width and height follow its signature).
for side in 16 32 48; do
  icon=$prefix/share/icons/hicolor/${side}x${side}/apps/sonaltix.png
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [[ $width == "$side" && $height == "$side" ]] || fail "$icon is ${width}x$height"
done

# The metadata is valid and its latest release is this version.
metainfo=$prefix/share/metainfo/com.example.sonalto.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metadata"

# The manual pages render without a warning from man or groff.
for page in "$prefix"/share/man/man1/*.1.gz; do
  name=${page##*/}
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$name: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
  [[ $text == *NAME*"${name%.1.gz} - "*SYNOPSIS* ]] || fail "$name does not render its NAME and SYNOPSIS"
done

# The completion offers the commands, then each option's values.
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
  complete_words() {
    bash -c 'source /usr/share/bash-completion/bash_completion
             source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
             COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             _sonaltix_cli; printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' \
      _ "$prefix/share/bash-completion/completions/sonaltix-cli" "$@"
  }
  [[ $(complete_words sonaltix-cli co) == "convert" ]] || fail "completion of a command"
  [[ $(complete_words sonaltix-cli convert --if-exists "") == "newer overwrite rename skip" ]] ||
    fail "completion of --if-exists"
  [[ $(complete_words sonaltix-cli convert --to m) == "mp3" ]] || fail "completion of --to"
  [[ $(complete_words sonaltix-cli info --j) == "--json" ]] || fail "completion of info's options"
else
  fail "bash-completion is not installed (scripts/install-deps.sh installs it)"
fi

((failures == 0)) && echo "install: every file in place and valid"
exit $((failures > 0))
