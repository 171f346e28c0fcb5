/*
 * Reads, writes and converts loudness fields in two tag forms: FullTag, which maps a name to a
 * list of texts, and Vorbis comments, a flat list of "KEY=value" strings. Text helpers turn a gain
 * or peak into its written form and back, and the public operations shift, drop, set or convert
 * fields with them. Shifts and conversions of Vorbis comments build a new list and put it in place
 * at the end, which keeps the comments in order and leaves out values that cannot be read.
 */
#include "tags/replay_gain_tags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/ascii_case.h"

namespace sonalto {
namespace {

constexpr std::string_view kGainAndPeakFields[] = {kTrackGainField, kTrackPeakField,
                                                   kAlbumGainField, kAlbumPeakField};

bool IsGainField(std::string_view name) {
    return EqualsIgnoringAsciiCase(name, kTrackGainField) ||
           EqualsIgnoringAsciiCase(name, kAlbumGainField);
}

bool IsPeakField(std::string_view name) {
    return EqualsIgnoringAsciiCase(name, kTrackPeakField) ||
           EqualsIgnoringAsciiCase(name, kAlbumPeakField);
}

// The value of field `name` after a level change of `levelDb` (a factor of `factor`); nothing
// when the old value is not a number, or the field is not a gain or a peak.
std::optional<std::string> ShiftedValue(std::string_view name, std::string_view value,
                                        double levelDb, double factor) {
    const std::optional<double> number = GainNumber(value);
    if (!number) return std::nullopt;
    // With a shift of +3 dB a gain of -7.50 becomes -10.50. Any name but a gain's is handled as a
    // peak, so callers pass one of the four gain and peak fields.
    if (IsGainField(name)) return GainText(*number - levelDb);
    const double scaled = *number * factor;
    // At +3 dB the factor is about 1.4125: a peak of 0.5 becomes 0.706269, one of 0.9 is held at
    // 1.0, and one of 1.2, already over full scale, becomes 1.695045.
    return PeakText(*number <= 1.0 && scaled > 1.0 ? 1.0 : scaled);
}

// "KEY=value" split at the first "=".
std::pair<std::string_view, std::string_view> KeyAndValue(std::string_view comment) {
    // Both parts are views into `comment` and must not outlive it. Without "=" the whole text is
    // the key; a later "=" stays in the value.
    const std::size_t equals = comment.find('=');
    if (equals == std::string_view::npos) return {comment, {}};
    return {comment.substr(0, equals), comment.substr(equals + 1)};
}

std::string ReferenceText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f LUFS", kReplayGainReferenceLufs);
    return text;
}

// The fields of `values` with their texts, in the order taggers write them.
std::vector<std::pair<std::string_view, std::string>> ValueFields(const ReplayGainValues& values) {
    std::vector<std::pair<std::string_view, std::string>> fields;
    if (values.trackGain) fields.emplace_back(kTrackGainField, GainText(*values.trackGain));
    if (values.trackPeak) fields.emplace_back(kTrackPeakField, PeakText(*values.trackPeak));
    if (values.albumGain) fields.emplace_back(kAlbumGainField, GainText(*values.albumGain));
    if (values.albumPeak) fields.emplace_back(kAlbumPeakField, PeakText(*values.albumPeak));
    // The reference goes along only with another field, so empty values give an empty list.
    if (!fields.empty()) fields.emplace_back(kReferenceLoudnessField, ReferenceText());
    return fields;
}

// A ReplayGain gain as the Q7.8 number of its R128 field, within the field's 16 bits.
std::string R128Text(double replayGainDb) {
    // A gain of -7.50 dB gives (-7.5 - 23 + 18) * 256 = -3200. The clamp works on the double,
    // since converting one out of range to int32_t is undefined.
    const double q78 =
        std::round((replayGainDb + kR128ReferenceLufs - kReplayGainReferenceLufs) * 256.0);
    return std::to_string(static_cast<int32_t>(std::clamp(q78, -32768.0, 32767.0)));
}

std::optional<double> ReplayGainOfR128(std::string_view value) {
    int32_t q78 = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), q78);
    // The whole text must be a number: "-3200" gives -12.5 + 5 = -7.5 dB, while "-3200 dB", " 5"
    // and "+5" are refused.
    if (error != std::errc() || end != value.data() + value.size() || q78 < -32768 || q78 > 32767) {
        return std::nullopt;
    }
    return q78 / 256.0 + kReplayGainReferenceLufs - kR128ReferenceLufs;
}

// Looks at the key alone, so a field whose value is no number still counts as present.
bool HasField(const VorbisComments& comments, std::string_view name) {
    for (const std::string& comment : comments) {
        if (EqualsIgnoringAsciiCase(KeyAndValue(comment).first, name)) return true;
    }
    return false;
}

}  // namespace

std::string GainText(double gainDb) {
    char text[32];
    // Never "-0.00 dB".
    std::snprintf(text, sizeof text, "%+.2f dB", std::fabs(gainDb) < 0.005 ? 0.0 : gainDb);
    return text;
}

std::string PeakText(double peak) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", peak);
    return text;
}

std::optional<double> GainNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Text after the number is ignored, so "-7.5 dB" gives -7.5. from_chars also accepts "inf" and
    // "nan", which the last test turns away.
    if (error != std::errc() || end == text.data() || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool IsReplayGainField(std::string_view name) {
    for (std::string_view field : kGainAndPeakFields) {
        if (EqualsIgnoringAsciiCase(name, field)) return true;
    }
    return EqualsIgnoringAsciiCase(name, kReferenceLoudnessField);
}

void ShiftReplayGain(FullTag& tag, double levelDb) {
    // Peaks are amplitudes, hence 20 and not 10: +6 dB is a factor of about 1.995.
    const double factor = std::pow(10.0, levelDb / 20.0);
    for (std::string_view field : kGainAndPeakFields) {
        const auto found = tag.fields.find(std::string(field));
        if (found == tag.fields.end()) continue;
        std::vector<std::string> shifted;
        for (const std::string& value : found->second) {
            if (auto moved = ShiftedValue(field, value, levelDb, factor)) {
                shifted.push_back(std::move(*moved));
            }
        }
        // A field may hold several values; those that are numbers survive, and the field goes when
        // none does, so no name is left with an empty list.
        if (shifted.empty()) {
            tag.fields.erase(found);
        } else {
            found->second = std::move(shifted);
        }
    }
}

void ShiftReplayGain(VorbisComments& comments, double levelDb) {
    const double factor = std::pow(10.0, levelDb / 20.0);
    VorbisComments shifted;
    shifted.reserve(comments.size());
    for (std::string& comment : comments) {
        const auto [key, value] = KeyAndValue(comment);
        if (!IsGainField(key) && !IsPeakField(key)) {
            // `key` and `value` point into `comment`, so they must not be used after this move.
            shifted.push_back(std::move(comment));
        } else if (auto moved = ShiftedValue(key, value, levelDb, factor)) {
            shifted.push_back(std::string(key) + "=" + *moved);
        }
    }
    comments = std::move(shifted);
}

void DropReplayGain(FullTag& tag) {
    std::erase_if(tag.fields, [](const auto& field) { return IsReplayGainField(field.first); });
}

void DropReplayGain(VorbisComments& comments) {
    std::erase_if(comments, [](const std::string& comment) {
        return IsReplayGainField(KeyAndValue(comment).first);
    });
}

void SetReplayGain(FullTag& tag, const ReplayGainValues& values) {
    // Dropping first also clears fields that `values` leaves unset: with only a track gain given,
    // an old album gain is gone.
    DropReplayGain(tag);
    for (auto& [name, text] : ValueFields(values)) tag.Add(name, std::move(text));
}

void SetReplayGain(VorbisComments& comments, const ReplayGainValues& values) {
    DropReplayGain(comments);
    for (auto& [name, text] : ValueFields(values)) {
        comments.push_back(std::string(name) + "=" + text);
    }
}

void ReplayGainAsR128(VorbisComments& comments) {
    // Asked before the loop, because the loop moves strings out of `comments` and an R128 field
    // may come before the gain that replaces it.
    const bool trackGiven = HasField(comments, kTrackGainField);
    const bool albumGiven = HasField(comments, kAlbumGainField);
    VorbisComments converted;
    converted.reserve(comments.size());
    for (std::string& comment : comments) {
        const auto [key, value] = KeyAndValue(comment);
        const bool track = EqualsIgnoringAsciiCase(key, kTrackGainField);
        const bool album = EqualsIgnoringAsciiCase(key, kAlbumGainField);
        if (track || album) {
            // The new field takes the old one's place in the list.
            if (const std::optional<double> gain = GainNumber(value)) {
                converted.push_back(std::string(track ? kR128TrackGainField : kR128AlbumGainField) +
                                    "=" + R128Text(*gain));
            }
        } else if (IsReplayGainField(key) ||
                   (trackGiven && EqualsIgnoringAsciiCase(key, kR128TrackGainField)) ||
                   (albumGiven && EqualsIgnoringAsciiCase(key, kR128AlbumGainField))) {
            continue;
        } else {
            converted.push_back(std::move(comment));
        }
    }
    comments = std::move(converted);
}

void R128AsReplayGain(VorbisComments& comments) {
    const bool trackGiven = HasField(comments, kTrackGainField);
    const bool albumGiven = HasField(comments, kAlbumGainField);
    VorbisComments converted;
    converted.reserve(comments.size());
    for (std::string& comment : comments) {
        const auto [key, value] = KeyAndValue(comment);
        const bool track = EqualsIgnoringAsciiCase(key, kR128TrackGainField);
        const bool album = EqualsIgnoringAsciiCase(key, kR128AlbumGainField);
        if (!track && !album) {
            converted.push_back(std::move(comment));
        } else if (track ? trackGiven : albumGiven) {
            continue;  // the ReplayGain field of the same kind says it already
        } else if (const std::optional<double> gain = ReplayGainOfR128(value)) {
            // "-3200" comes back as "-7.50 dB". Two decimals are coarser than 1/256 dB, so "-3201"
            // gives the same text and a return trip may differ by a step.
            converted.push_back(std::string(track ? kTrackGainField : kAlbumGainField) + "=" +
                                GainText(*gain));
        }
    }
    comments = std::move(converted);
}

}  // namespace sonalto
