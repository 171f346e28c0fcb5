#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/full_tag.h"

namespace sonalto {

// What a name pattern's fields are filled from: the source's tag and its place on disk.
struct NameFields {
    const FullTag* tag = nullptr;  // null when the source carries none
    std::string stem;              // the source's file name without its extension
    std::string extension;         // the source's extension without its dot ("flac")
    std::string folder;            // the source's folder relative to its argument ("a/b" or "")
};

// Why a pattern cannot be used, with the position (in bytes) of the fault; each front end words
// it in its own language.
struct NamePatternError {
    enum class Kind {
        None,
        UnknownField,  // `subject` is the name
        EmptyField,    // "{}" or an empty alternative
        BadWidth,      // `subject` is the field with its width: "title:02"
        OpenBrace,     // a "{" without its "}"
        CloseBrace,    // a "}" without its "{"
    };
    Kind kind = Kind::None;
    std::size_t position = 0;
    std::string subject;
};

// The problem in English, as the command line and the settings rules name it:
// "unknown field \"artsit\" at character 2".
std::string NamePatternErrorText(const NamePatternError& error);

// An output name pattern: literal text, '/' between folders, and fields in braces.
//   {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {composer}
//   {filename} {ext} {folder}
// A number field takes a width, zero-padded ({track:02}); a field may name others to fall back
// on when it is empty, and a last alternative that names no field is text of its own
// ({albumartist|artist|Unknown Artist}). "{{" and "}}" stand for the braces themselves.
class NamePattern {
  public:
    static std::optional<NamePattern> Parse(std::string_view text,
                                            NamePatternError* error = nullptr);

    // True when a field reads the source's tag, so a caller can skip reading it otherwise.
    bool UsesTag() const { return usesTag_; }

    // The target's path relative to its base folder, without extension: one safe name per
    // folder, never empty, never "." or "..", never absolute, each part short enough for the
    // file system with `extension` and a rename suffix added to the last. With `portable`, the
    // names also suit FAT, exFAT and NTFS (see PortableName).
    std::string Expand(const NameFields& fields, std::string_view extension, bool portable) const;

    struct Alternative {
        int field = -1;    // an index into the field names, or -1 for literal text
        std::string text;  // the literal text
        int width = 0;     // zero-padded width of a number
    };
    struct Piece {
        std::string literal;                    // when `alternatives` is empty
        std::vector<Alternative> alternatives;  // a field, with its fallbacks
    };

  private:
    std::vector<Piece> pieces_;
    bool usesTag_ = false;
};

// Why `text` is not a usable name pattern ("unknown field \"x\" at 4"), or nothing when it is.
std::optional<std::string> NamePatternProblem(std::string_view text);

}  // namespace sonalto
