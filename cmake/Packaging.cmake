# A Debian package of everything `cmake --install` installs: `cpack -G DEB` in a build folder.
# Its Depends come from dpkg-shlibdeps reading the programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonalto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Sonalto developers <support@sonalto.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter for OGG Vorbis, MP3 and WAV audio files")
set(CPACK_PACKAGE_DESCRIPTION
    "Sonalto converts many audio files at once between OGG Vorbis, MP3 and WAV.
It shows each file's length, bit rate, frequency and channels in a list, and
converts all of them, or the selected ones, with a level change, tags carried
over or written, and a choice of where the targets go.
.
The package holds the window, sonaltix, and the command line, sonaltix-cli,
for scripts and for spreading a conversion over several machines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sonalto.example.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the standard buttons, the file dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# What Debian asks of every package's documentation folder, the copyright and a changelog, goes
# into the package only (not into a plain install), added where CPack stages the files.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(CPACK_SONALTO_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_SONALTO_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDocs.cmake)
include(CPack)
