/*
 * Turns a pattern such as "{artist}/{track:02} {title}" into a relative output path. Parsing cuts
 * the text into pieces, each either literal text or a list of alternatives, and stops at the first
 * fault with its byte position. Expanding takes the first alternative with a value for each piece,
 * splits the result into folders and a final name, and passes each through SafeNamePart. Fields
 * are held as indices into one table, so both steps depend on that table's order.
 */
#include "tags/name_pattern.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "tags/portable_name.h"

namespace sonalto {
namespace {

struct FieldName {
    std::string_view name;  // as written in a pattern
    std::string_view tag;   // the tag field it reads, or empty for a fact of the file
    bool number;            // takes a width
};

// The order is part of the code: fields read from the tag come first and facts of the file last,
// since Parse tells them apart by index. A new tag field goes before "filename", with the three
// constants below moved up to match.
constexpr std::array<FieldName, 12> kFields{{
    {"artist", "ARTIST", false},
    {"albumartist", "ALBUMARTIST", false},
    {"album", "ALBUM", false},
    {"title", "TITLE", false},
    {"track", "TRACKNUMBER", true},
    {"disc", "DISCNUMBER", true},
    {"year", "DATE", true},
    {"genre", "GENRE", false},
    {"composer", "COMPOSER", false},
    {"filename", "", false},
    {"ext", "", false},
    {"folder", "", false},
}};
constexpr int kFileNameField = 9;
constexpr int kExtensionField = 10;
constexpr int kFolderField = 11;

// Room left in the last name for an automatic rename's "_12345".
constexpr std::size_t kRenameRoom = 8;
constexpr std::size_t kNameMax = 255;

// Matches the exact spelling, so {Artist} is not found. The -1 is also how an Alternative marks
// literal text.
int FieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A number field's value: a track or disc without its total ("3/12" gives "3"), a year as its
// first four digits when the date starts with them ("2019-05-01" gives "2019").
std::string NumberText(int field, std::string text) {
    if (field == FieldIndex("year")) {
        if (text.size() >= 4 && AllDigits(std::string_view(text).substr(0, 4))) text.resize(4);
        return text;
    }
    // The text before the slash may be empty ("/12" gives ""), and PieceValue then goes on to the
    // next alternative.
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos) text.resize(slash);
    return text;
}

std::string FieldValue(int field, const NameFields& fields) {
    switch (field) {
        case kFileNameField:
            return fields.stem;
        case kExtensionField:
            return fields.extension;
        case kFolderField:
            return fields.folder;
        default:
            break;
    }
    // Without a tag each tag field reads as empty, so the pattern's fallbacks apply.
    if (fields.tag == nullptr) return {};
    std::string text = fields.tag->Text(kFields[static_cast<std::size_t>(field)].tag);
    return kFields[static_cast<std::size_t>(field)].number ? NumberText(field, std::move(text))
                                                           : text;
}

// With width 2, "3" becomes "03" while "123" and "A1" stay as they are. Width 0 (none given)
// changes nothing, and the length test keeps the subtraction from going below zero.
std::string Padded(std::string text, int width) {
    if (!AllDigits(text) || static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// The first alternative with a value; empty when none has one.
std::string PieceValue(const NamePattern::Piece& piece, const NameFields& fields, bool& isFolder) {
    for (const NamePattern::Alternative& alternative : piece.alternatives) {
        if (alternative.field < 0) return alternative.text;
        std::string value = FieldValue(alternative.field, fields);
        if (value.empty()) continue;
        // Only a value from {folder} may bring in further folders; Expand reads this flag to
        // decide whether '/' splits.
        isFolder = alternative.field == kFolderField;
        return Padded(std::move(value), alternative.width);
    }
    return {};
}

std::optional<NamePattern::Alternative> ParseAlternative(std::string_view text, bool last,
                                                         bool fallback, std::size_t position,
                                                         NamePatternError& error) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const int field = FieldIndex(name);
    if (field < 0) {
        // Only the last of several alternatives may be free text, and it is kept whole:
        // {title|a:b} falls back to "a:b". A lone {foo}, or the foo in {foo|x}, is an unknown
        // field, so misspelt names are reported.
        if (last && fallback) return NamePattern::Alternative{-1, std::string(text), 0};
        error = {text.empty() ? NamePatternError::Kind::EmptyField
                              : NamePatternError::Kind::UnknownField,
                 position, std::string(name)};
        return std::nullopt;
    }
    int width = 0;
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        const auto [end, fault] =
            std::from_chars(digits.data(), digits.data() + digits.size(), width);
        // The digits must fill the rest of the text: "02" gives 2, while "", "0", "10" and "2x"
        // fail, as does a width on a field that is not a number.
        if (fault != std::errc{} || end != digits.data() + digits.size() || width < 1 ||
            width > 9 || !kFields[static_cast<std::size_t>(field)].number) {
            error = {NamePatternError::Kind::BadWidth, position, std::string(text)};
            return std::nullopt;
        }
    }
    return NamePattern::Alternative{field, {}, width};
}

}  // namespace

std::optional<NamePattern> NamePattern::Parse(std::string_view text, NamePatternError* error) {
    NamePatternError fault;
    NamePattern pattern;
    std::string literal;
    const auto endLiteral = [&] {
        if (!literal.empty()) pattern.pieces_.push_back(Piece{std::move(literal), {}});
        literal.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        // Doubled braces are tested first, so "{{" does not start a field: "{{{artist}}}" gives a
        // brace, the field and a brace.
        if ((c == '{' || c == '}') && doubled) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '}') {
            fault = {NamePatternError::Kind::CloseBrace, i, {}};
            break;
        }
        if (c != '{') {
            literal += c;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            fault = {NamePatternError::Kind::OpenBrace, i, {}};
            break;
        }
        endLiteral();
        Piece piece;
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const bool fallback = inside.find('|') != std::string_view::npos;
        std::size_t start = 0;
        while (fault.kind == NamePatternError::Kind::None) {
            const std::size_t bar = inside.find('|', start);
            // With no bar left, substr cuts the huge count to the end of `inside`.
            const std::string_view part = inside.substr(start, bar - start);
            const auto alternative = ParseAlternative(part, bar == std::string_view::npos, fallback,
                                                      i + 1 + start, fault);
            if (!alternative) break;
            if (alternative->field >= 0 && alternative->field < kFileNameField) {
                pattern.usesTag_ = true;
            }
            piece.alternatives.push_back(*alternative);
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        if (fault.kind != NamePatternError::Kind::None) break;
        pattern.pieces_.push_back(std::move(piece));
        i = close;
    }
    if (fault.kind != NamePatternError::Kind::None) {
        if (error != nullptr) *error = fault;
        return std::nullopt;
    }
    // Stores the text after the last field, which no following "{" has flushed.
    endLiteral();
    return pattern;
}

std::string NamePattern::Expand(const NameFields& fields, std::string_view extension,
                                bool portable) const {
    // Only the pattern's own '/' and the folder field's make folders; a '/' in a tag value
    // becomes part of a name (and then '_').
    std::vector<std::string> parts(1);
    for (const Piece& piece : pieces_) {
        bool isFolder = false;
        const std::string value =
            piece.alternatives.empty() ? piece.literal : PieceValue(piece, fields, isFolder);
        // Worked out after `value`, because PieceValue sets isFolder. Fallback text inside braces
        // does not split either: {album|a/b} gives "a_b", while a folder of "a/b" gives two
        // folders.
        const bool splits = piece.alternatives.empty() || isFolder;
        for (const char c : value) {
            if (c == '/' && splits) {
                parts.emplace_back();
            } else {
                parts.back() += c;
            }
        }
    }
    std::string path;
    // Each part but the last is a folder. Skipping empty ones also drops a leading '/', so the
    // path stays relative.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string folder = SafeNamePart(parts[i], portable, kNameMax);
        if (folder.empty()) continue;  // an empty field leaves no empty folder
        path += folder;
        path += '/';
    }
    // For "flac" this leaves 255 - 12 = 243 bytes, so the name with "_12345" and ".flac" comes to
    // 254. Capping the deduction at 127 keeps at least 128 bytes for the name however long the
    // extension is.
    const std::size_t nameRoom = kNameMax - std::min(kNameMax / 2, extension.size() + kRenameRoom);
    std::string name = SafeNamePart(parts.back(), portable, nameRoom);
    // The last part is empty when the pattern ends in '/' or its fields have no value; the
    // source's own name then stands in, and "_" when that leaves nothing either.
    if (name.empty()) name = SafeNamePart(fields.stem, portable, nameRoom);
    if (name.empty()) name = "_";
    return path + name;
}

std::string NamePatternErrorText(const NamePatternError& error) {
    std::string what;
    switch (error.kind) {
        case NamePatternError::Kind::None:
            return {};
        case NamePatternError::Kind::UnknownField:
            what = "unknown field \"" + error.subject + "\"";
            break;
        case NamePatternError::Kind::EmptyField:
            what = "empty field";
            break;
        case NamePatternError::Kind::BadWidth:
            what = "\"" + error.subject + "\" is not a field with a width of 1 to 9";
            break;
        case NamePatternError::Kind::OpenBrace:
            what = "\"{\" without \"}\"";
            break;
        case NamePatternError::Kind::CloseBrace:
            what = "\"}\" without \"{\"";
            break;
    }
    // Positions count from 0, the message from 1.
    return what + " at character " + std::to_string(error.position + 1);
}

std::optional<std::string> NamePatternProblem(std::string_view text) {
    NamePatternError error;
    if (NamePattern::Parse(text, &error)) return std::nullopt;
    return NamePatternErrorText(error);
}

}  // namespace sonalto
