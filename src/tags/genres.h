#pragma once

#include <cstdint>
#include <string>

namespace sonalto {

// Number of entries in the ID3 version 1 genre table (0..147).
inline constexpr int32_t kGenreCount = 148;
// Genre byte of a tag without a genre.
inline constexpr int32_t kNoGenre = 255;

// The table entry for 0..147; an empty text for any other number.
std::string GenreName(int32_t number);

// The first entry equal to `name` without regard to ASCII letter case; kNoGenre when none
// matches, including for an empty name.
int32_t GenreNumber(const std::string& name);

// The same, and else the number TagLib gives the name, so that its spellings of the same genres
// ("Psychedelic" for "Psychadelic") are taken too; the number stored then names the genre as
// GenreName does.
int32_t GenreNumberOrAlias(const std::string& name);

}  // namespace sonalto
