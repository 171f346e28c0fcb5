# SPDX-License-Identifier: GPL-3.0-or-later
# The codec libraries come from Debian's -dev packages.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis vorbisfile vorbisenc ogg)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
# libmpg123 decodes MPEG audio: one handle per stream, no process-wide set-up since 1.27.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123>=1.27)
# The sources that are never targets: FLAC (native and in Ogg) through libFLAC, Opus through
# opusfile, AIFF, AIFF-C and Wave64 through libsndfile.
pkg_check_modules(FLAC REQUIRED IMPORTED_TARGET flac)
pkg_check_modules(OPUSFILE REQUIRED IMPORTED_TARGET opusfile)
# libopus itself (which opusfile pulls in) only says its version, for --version.
pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
# Opus targets: libopusenc frames libopus's packets in Ogg, with the pre-skip and end trim.
pkg_check_modules(OPUSENC REQUIRED IMPORTED_TARGET libopusenc)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# utf8proc puts names made from tags into Unicode's composed form.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# TagLib reads and writes the ID3v2 tags and the pictures of Vorbis comments.
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
# zlib expands the compressed frames of ID3v2 tags within the program's own limits.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# Loudness (EBU R128): integrated loudness, range and true peak.
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)

# Debian's libresample.pc names neither the library nor a clean set of flags, and
# libresample.so does not link libm itself.
find_path(RESAMPLE_INCLUDE_DIR libresample.h REQUIRED)
find_library(RESAMPLE_LIBRARY resample REQUIRED)
add_library(Resample::Resample INTERFACE IMPORTED)
target_include_directories(Resample::Resample INTERFACE ${RESAMPLE_INCLUDE_DIR})
target_link_libraries(Resample::Resample INTERFACE ${RESAMPLE_LIBRARY} m)

# libgsm ships no pkg-config file.
find_path(GSM_INCLUDE_DIR gsm.h PATH_SUFFIXES gsm REQUIRED)
find_library(GSM_LIBRARY gsm REQUIRED)
add_library(Gsm::Gsm INTERFACE IMPORTED)
target_include_directories(Gsm::Gsm INTERFACE ${GSM_INCLUDE_DIR})
target_link_libraries(Gsm::Gsm INTERFACE ${GSM_LIBRARY})

# QtCore backs the settings store; the widgets only the window.
find_package(Qt6 REQUIRED COMPONENTS Core)
if(SONALTO_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Svg DBus Network)
endif()
