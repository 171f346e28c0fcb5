#include "settings/set_stored_value.h"

#include <optional>
#include <type_traits>

#include "audio/genres.h"
#include "settings/settings_keys.h"
#include "settings/stored_fields.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;

constexpr int32_t kFirstTrack = 1;
constexpr int32_t kLastTrack = 255;

// Why a value was refused, as the tail of "bad value ... for NAME: <reason>".
using Refusal = std::optional<std::string>;

Refusal SetInt32(int32_t& field, std::string_view value) {
    const auto parsed = ParseInt32(value);
    if (!parsed) return "expected a decimal integer from -2147483648 to 2147483647";
    field = *parsed;
    return std::nullopt;
}

Refusal SetFolderText(std::string& field, std::string_view value) {
    if (Utf8CharCount(value) > kMaxStoredTextChars) {
        return "expected at most " + std::to_string(kMaxStoredTextChars) + " characters";
    }
    field = value;
    return std::nullopt;
}

template <std::size_t N>
Refusal SetTagText(std::array<char, N>& field, std::string_view value) {
    if (value.size() > N - 1) return "expected at most " + std::to_string(N - 1) + " bytes";
    if (value.find('\0') != std::string_view::npos) return "expected text without NUL bytes";
    SetFieldText(field, std::string(value));
    return std::nullopt;
}

Refusal SetRangedInt32(int32_t& field, std::string_view value, bool (*allowed)(int32_t),
                       const char* expected) {
    const auto parsed = ParseInt32(value);
    if (!parsed || !allowed(*parsed)) return expected;
    field = *parsed;
    return std::nullopt;
}

// Returns nullopt on success, a refusal otherwise; `known` tells an unknown part apart.
Refusal SetTagPart(TagInfo& tag, std::string_view part, std::string_view value, bool& known) {
    known = true;
    if (part == keys::kTagUseFileNameAsTitle) return SetInt32(tag.useFileNameAsTitle, value);
    if (part == keys::kTagTitle) {
        Refusal refusal = SetTagText(tag.title, value);
        if (!refusal) tag.useFileNameAsTitle = 0;
        return refusal;
    }
    if (part == keys::kTagArtist) return SetTagText(tag.artist, value);
    if (part == keys::kTagAlbum) return SetTagText(tag.album, value);
    if (part == keys::kTagYear) return SetTagText(tag.year, value);
    if (part == keys::kTagComment) return SetTagText(tag.comment, value);
    if (part == keys::kTagGenre) {
        return SetRangedInt32(
            tag.genre, value,
            [](int32_t genre) { return (genre >= 0 && genre < kGenreCount) || genre == kNoGenre; },
            "expected a genre number from 0 to 147, or 255 for none");
    }
    if (part == keys::kTagHasTrack) return SetInt32(tag.hasTrack, value);
    if (part == keys::kTagTrack) {
        Refusal refusal = SetRangedInt32(
            tag.track, value,
            [](int32_t track) { return track >= kFirstTrack && track <= kLastTrack; },
            "expected a track number from 1 to 255");
        if (!refusal) tag.hasTrack = 1;
        return refusal;
    }
    known = false;
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

bool SetStoredValue(AppSettings& settings, std::string_view name, std::string_view value,
                    std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    const auto badValue = [&](const std::string& reason) {
        return fail("bad value " + Quoted(value) + " for " + std::string(name) + ": " + reason);
    };

    const std::size_t dot = name.find(keys::kTagPartSeparator);
    const StoredField* field = FindStoredField(name.substr(0, dot));
    if (!field) return fail("unknown setting " + Quoted(name));

    AppSettings updated = settings;
    Refusal refusal;
    bool known = true;
    std::visit(
        [&](auto member) {
            auto& target = updated.*member;
            using Field = std::remove_reference_t<decltype(target)>;
            if constexpr (std::is_same_v<Field, TagInfo>) {
                if (dot == std::string_view::npos) {
                    refusal = "a tag is set part by part, as " + std::string(name) + ".title";
                } else {
                    refusal = SetTagPart(target, name.substr(dot + 1), value, known);
                }
            } else if (dot != std::string_view::npos) {
                known = false;
            } else if constexpr (std::is_same_v<Field, int32_t>) {
                refusal = SetInt32(target, value);
            } else {
                refusal = SetFolderText(target, value);
            }
        },
        field->member);

    if (!known) return fail("unknown setting " + Quoted(name));
    if (refusal) return badValue(*refusal);
    CorrectStoredValues(updated);
    settings = std::move(updated);
    return true;
}

}  // namespace sonalto
