/*
 * Holds one constant row per audio format and answers questions about formats from those rows. The
 * extension and MIME type arrays are defined first, and each row ties its own pair of them to a
 * format code, a word and the target flag. Lookups scan the rows in order and return pointers to
 * static data, so a result stays valid for the whole run and nobody frees it. The two functions
 * that build word lists follow the same row order.
 */
#include "base/format_table.h"

#include <algorithm>
#include <array>

#include "base/ascii_case.h"

namespace sonalto {

namespace {

using Ext = SourceExtension;
using Mime = std::string_view;

// Search groups: OGG, MP3, WAV, FLAC, Opus, then Ogg audio by its other name, AIFF, Wave64. A
// new source takes the next free group, so the order of the existing ones stays.
// An Ogg file of either name is probed by the codec it carries.
constexpr std::array kOggExtensions{Ext{".ogg", 0, "OGG Vorbis", false},
                                    Ext{".oga", 5, "Ogg audio", true}};
constexpr std::array kMp3Extensions{Ext{".mp3", 1, "MP3", false}};
constexpr std::array kWavExtensions{Ext{".wav", 2, "WAV", false}};
constexpr std::array kFlacExtensions{Ext{".flac", 3, "FLAC", true}};
constexpr std::array kOpusExtensions{Ext{".opus", 4, "Opus", true}};
// All three spellings share group 6, so they count as one search group rather than three.
constexpr std::array kAiffExtensions{Ext{".aif", 6, "AIFF", true}, Ext{".aiff", 6, "AIFF", true},
                                     Ext{".aifc", 6, "AIFF", true}};
constexpr std::array kW64Extensions{Ext{".w64", 7, "Wave64", true}};

constexpr std::array kOggTypes{Mime{"audio/ogg"}, Mime{"audio/x-vorbis+ogg"}};
constexpr std::array kMp3Types{Mime{"audio/mpeg"}};
constexpr std::array kWavTypes{Mime{"audio/x-wav"}, Mime{"audio/wav"}, Mime{"audio/vnd.wave"}};
constexpr std::array kFlacTypes{Mime{"audio/flac"}, Mime{"audio/x-flac"}, Mime{"audio/x-flac+ogg"}};
constexpr std::array kOpusTypes{Mime{"audio/x-opus+ogg"}};
constexpr std::array kAiffTypes{Mime{"audio/x-aiff"}, Mime{"audio/x-aifc"}};
// No type of the shared MIME database names Wave64; this is the one its tools use.
constexpr std::array kW64Types{Mime{"audio/x-w64"}};

constexpr auto kTagsAndPictures = TagCarriage::TagsAndPictures;
constexpr auto kNone = TagCarriage::None;

// Row order shows in the texts built from the target words. A row that is a source only has false
// as its target flag and an empty target extension.
constexpr std::array kFormats{
    FormatInfo{FORMAT_OGG, "ogg", "OGG", true, ".ogg", kOggExtensions, kOggTypes, kTagsAndPictures,
               kTagsAndPictures, false, false, false},
    FormatInfo{FORMAT_MP3, "mp3", "MP3", true, ".mp3", kMp3Extensions, kMp3Types, kTagsAndPictures,
               kTagsAndPictures, false, true, false},
    FormatInfo{FORMAT_WAV, "wav", "WAV", true, ".wav", kWavExtensions, kWavTypes, kTagsAndPictures,
               kNone, true, true, true},
    FormatInfo{FORMAT_FLAC, "flac", "FLAC", true, ".flac", kFlacExtensions, kFlacTypes,
               kTagsAndPictures, kTagsAndPictures, false, false, true},
    FormatInfo{FORMAT_OPUS, "opus", "Opus", true, ".opus", kOpusExtensions, kOpusTypes,
               kTagsAndPictures, kTagsAndPictures, false, false, false},
    FormatInfo{FORMAT_AIFF, "aiff", "AIFF", false, "", kAiffExtensions, kAiffTypes, kNone, kNone,
               true, false, true},
    FormatInfo{FORMAT_W64, "w64", "Wave64", false, "", kW64Extensions, kW64Types, kNone, kNone,
               true, false, true},
};

}  // namespace

std::span<const FormatInfo> Formats() {
    return kFormats;
}

const FormatInfo* FindFormat(FormatCode code) {
    // Taking the iterator as a pointer relies on a standard library whose std::array iterators are
    // plain pointers.
    const auto* found = std::find_if(kFormats.begin(), kFormats.end(),
                                     [code](const FormatInfo& row) { return row.code == code; });
    return found == kFormats.end() ? nullptr : &*found;
}

const FormatInfo* FindTargetByWord(std::string_view word) {
    for (const FormatInfo& row : kFormats) {
        // A source-only word such as "aiff" has a row but still gives nullptr, while "MP3" finds
        // the "mp3" row.
        if (row.target && EqualsIgnoringAsciiCase(word, row.word)) return &row;
    }
    return nullptr;
}

std::optional<SourceKind> FindSourceKind(std::string_view extension) {
    for (const FormatInfo& row : kFormats) {
        for (const SourceExtension& source : row.sourceExtensions) {
            // The leading dot is part of the comparison: ".OGA" finds the second entry of the OGG
            // row, "oga" finds nothing.
            if (EqualsIgnoringAsciiCase(extension, source.extension)) {
                return SourceKind{&row, &source};
            }
        }
    }
    return std::nullopt;
}

// Every entry is checked because groups do not rise with the rows: ".oga" in the first row already
// has 5. The result is now 7, and as groups start at 0 that means eight of them.
int LastSearchGroup() {
    int last = 0;
    for (const FormatInfo& row : kFormats) {
        for (const SourceExtension& source : row.sourceExtensions) {
            last = std::max(last, source.searchGroup);
        }
    }
    return last;
}

bool IsTargetFormat(FormatCode code) {
    const FormatInfo* row = FindFormat(code);
    return row != nullptr && row->target;
}

std::string TargetWords(std::string_view separator) {
    std::string words;
    for (const FormatInfo& row : kFormats) {
        if (!row.target) continue;
        if (!words.empty()) words += separator;
        words += row.word;
    }
    return words;
}

std::string TargetWordList() {
    std::string list;
    std::string_view last;
    for (const FormatInfo& row : kFormats) {
        if (!row.target) continue;
        // Each word is held back until the next target turns up, so the last one can be joined
        // with "or": "ogg, mp3, wav, flac" is in the list when "opus" is left over, giving "ogg,
        // mp3, wav, flac or opus".
        if (!last.empty()) list += list.empty() ? std::string(last) : ", " + std::string(last);
        last = row.word;
    }
    return list.empty() ? std::string(last) : list + " or " + std::string(last);
}

}  // namespace sonalto
