/*
 * Turns a map of named, multi-value fields into seven flat texts and back, and brings differently
 * named fields under one name. Lookups match names exactly, so they rely on the capitals that Add
 * gives each name. Number and total are separate fields here: SplitTotal parts a text like "3/12"
 * on the way in, and TextsOfFullTag joins the pair again on the way out.
 */
#include "tags/full_tag.h"

#include <array>
#include <utility>

namespace sonalto {
namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    // Only the bytes a to z change, so the bytes of multi-byte UTF-8 characters pass through
    // whatever the locale.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The names other taggers give a field, and the field's standard name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kAliases{{
    {"YEAR", "DATE"},
    {"TOTALTRACKS", "TRACKTOTAL"},
    {"TOTALDISCS", "DISCTOTAL"},
    {"ALBUM ARTIST", "ALBUMARTIST"},
    {"ALBUM_ARTIST", "ALBUMARTIST"},
    {"UNSYNCEDLYRICS", "LYRICS"},
    {"UNSYNCED LYRICS", "LYRICS"},
    {"DESCRIPTION", "COMMENT"},
    {"ORGANIZATION", "LABEL"},
    {"PUBLISHER", "LABEL"},
    {"TEMPO", "BPM"},
    {"ENCODED-BY", "ENCODEDBY"},
}};

// "3/12" in a number field becomes the number 3 and, unless the total is there already, the
// total 12.
void SplitTotal(TagFields& fields, const std::string& numberName, const std::string& totalName) {
    const auto number = fields.find(numberName);
    // A field with several values stays unsplit, since one total could not be matched to them.
    if (number == fields.end() || number->second.size() != 1) return;
    std::string& text = number->second.front();
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return;
    std::string total = text.substr(slash + 1);
    text.resize(slash);
    if (!total.empty() && fields.find(totalName) == fields.end()) {
        // Inserting into a std::map leaves its iterators and references valid, so `number` and
        // `text` can still be used below.
        fields[totalName].push_back(std::move(total));
    }
    // "/12" leaves no number: the total is kept and the emptied field goes, as no stored value may
    // be empty.
    if (text.empty()) fields.erase(number);
}

}  // namespace

const std::vector<std::string>& FullTag::Values(std::string_view name) const {
    // Static, because a reference to it is returned and must outlive the call.
    static const std::vector<std::string> kNone;
    const auto found = fields.find(std::string(name));
    return found == fields.end() ? kNone : found->second;
}

std::string FullTag::Text(std::string_view name) const {
    std::string joined;
    for (const std::string& value : Values(name)) {
        if (!joined.empty()) joined += "; ";
        joined += value;
    }
    return joined;
}

void FullTag::Add(std::string_view name, std::string value) {
    if (name.empty() || value.empty()) return;
    fields[UpperAscii(name)].push_back(std::move(value));
}

TagTexts TextsOfFullTag(const FullTag& tag) {
    TagTexts texts{tag.Text("TITLE"), tag.Text("ARTIST"),  tag.Text("ALBUM"),      tag.Text("DATE"),
                   tag.Text("GENRE"), tag.Text("COMMENT"), tag.Text("TRACKNUMBER")};
    const std::string total = tag.Text("TRACKTOTAL");
    // A total without a number gives no track text.
    if (!texts.track.empty() && !total.empty()) texts.track += "/" + total;
    return texts;
}

FullTag FullTagOfTexts(const TagTexts& texts) {
    FullTag tag;
    tag.Add("TITLE", texts.title);
    tag.Add("ARTIST", texts.artist);
    tag.Add("ALBUM", texts.album);
    tag.Add("DATE", texts.year);
    tag.Add("GENRE", texts.genre);
    tag.Add("COMMENT", texts.comment);
    // The whole text, such as "3/12", goes in first and is split below; "0/12" adds neither number
    // nor total.
    if (LeadingTrackNumber(texts.track) > 0) tag.Add("TRACKNUMBER", texts.track);
    SplitTotal(tag.fields, "TRACKNUMBER", "TRACKTOTAL");
    return tag;
}

void NormaliseFieldNames(FullTag& tag) {
    TagFields& fields = tag.fields;
    for (const char* name : {"LENGTH", "ENCODING", "ENCODER", "ITUNSMPB", "COMMENT:ITUNSMPB"}) {
        fields.erase(name);
    }
    // Table order decides between aliases of one field: with both ORGANIZATION and PUBLISHER, the
    // first becomes LABEL and PUBLISHER keeps its own name.
    for (const auto& [alias, standard] : kAliases) {
        const auto found = fields.find(std::string(alias));
        if (found == fields.end() || fields.count(std::string(standard)) != 0) continue;
        // The values must be moved out before the erase destroys their entry.
        std::vector<std::string> values = std::move(found->second);
        fields.erase(found);
        fields[std::string(standard)] = std::move(values);
    }
    // Splitting comes after the renaming, so a TOTALTRACKS field, by now TRACKTOTAL, wins over the
    // total inside "3/12".
    SplitTotal(fields, "TRACKNUMBER", "TRACKTOTAL");
    SplitTotal(fields, "DISCNUMBER", "DISCTOTAL");
}

}  // namespace sonalto
