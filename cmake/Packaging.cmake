# SPDX-License-Identifier: GPL-3.0-or-later
# Two Debian packages from one build, `cpack -G DEB` in a build folder: sonalto-cli (the
# component `cli`: the command line, its manual page and completions, needing Qt Core only) and
# sonalto (the component `window`: the window, its desktop entry, icons, help, manual page and
# AppStream metadata). Each install() names its component; each package's Depends come from
# dpkg-shlibdeps reading its own programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonalto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Sonalto developers <support@sonalto.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter for OGG Vorbis, MP3 and WAV audio files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET sonaltix)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_CLI_PACKAGE_NAME sonalto-cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME sonalto)
# The first line is the package's summary.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "batch audio converter for OGG Vorbis, MP3 and WAV (command line)
Sonalto converts many audio files at once between OGG Vorbis, MP3 and WAV,
and reads FLAC, Opus, AIFF and Wave64 sources too.
.
This package holds the command line, sonaltix-cli, for scripts, servers and
spreading a conversion over several machines: it converts and inspects files
and prints the settings in force, with its manual page and bash, zsh and fish
completions. It needs no graphical libraries.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "batch audio converter for OGG Vorbis, MP3 and WAV (window)
Sonalto converts many audio files at once between OGG Vorbis, MP3 and WAV,
and reads FLAC, Opus, AIFF and Wave64 sources too.
.
This package holds the window, sonaltix: it shows each file's length, bit
rate, frequency and channels in a list, and converts all of them, or the
selected ones, with a level change, tags carried over or written, and a
choice of where the targets go. The command line is in sonalto-cli.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sonalto.example.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the standard buttons, the file dialogs) in the user's language.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS sonalto-cli)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# What Debian asks of every package's documentation folder, the copyright and a changelog, goes
# into the packages only (not into a plain install), added where CPack stages each component.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(CPACK_SONALTO_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_SONALTO_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
set(CPACK_SONALTO_PACKAGE_NAMES cli=sonalto-cli window=sonalto)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDocs.cmake)
include(CPack)
