/*
 * Builds the list of codec library names and versions. Libraries that report a version at run time
 * are asked for it, and TrailingVersion cuts the number out of those strings that carry a product
 * name in front. The rest are assembled from macros of the headers compiled in and are flagged
 * with a trailing true.
 */
#include "codecs/library_versions.h"

#include <FLAC/format.h>
#include <gsm.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <opus/opus_defines.h>
#include <opusenc.h>
#include <sndfile.h>
#include <taglib/taglib.h>
#include <vorbis/codec.h>

#include <string_view>

namespace sonalto {
namespace {

// "Xiph.Org libVorbis 1.3.7", "libopus 1.3.1", "libsndfile-1.2.0": the part after the last space
// or dash.
std::string TrailingVersion(const char* text) {
    // A string_view cannot be built from a null pointer, so null has to be caught first.
    if (!text) return "unknown";
    const std::string_view whole(text);
    // Either character ends the name: in "libsndfile-1.2.0" the dash is at 10, so the text from 11
    // on, "1.2.0", is returned.
    const std::size_t cut = whole.find_last_of(" -");
    return std::string(cut == std::string_view::npos ? whole : whole.substr(cut + 1));
}

}  // namespace

std::vector<LibraryVersion> CodecLibraryVersions() {
    const char* lame = get_lame_version();
    return {
        {"libvorbis", TrailingVersion(vorbis_version_string())},
        {"LAME", lame ? lame : "unknown"},
        // libmpg123 of Debian 12 reports no version at run time, only its API's number.
        {"libmpg123", "API " + std::to_string(MPG123_API_VERSION), true},
        {"libFLAC", FLAC__VERSION_STRING ? FLAC__VERSION_STRING : "unknown"},
        {"libopus", TrailingVersion(opus_get_version_string())},
        {"libopusenc", TrailingVersion(ope_get_version_string())},
        {"libsndfile", TrailingVersion(sf_version_string())},
        {"TagLib",
         std::to_string(TAGLIB_MAJOR_VERSION) + "." + std::to_string(TAGLIB_MINOR_VERSION) + "." +
             std::to_string(TAGLIB_PATCH_VERSION),
         true},
        {"libgsm",
         std::to_string(GSM_MAJOR) + "." + std::to_string(GSM_MINOR) + "." +
             std::to_string(GSM_PATCHLEVEL),
         true},
    };
}

}  // namespace sonalto
