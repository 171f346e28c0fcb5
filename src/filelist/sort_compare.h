#pragma once

#include <string>

namespace sonalto {

// How a column's texts are ordered when the list is sorted by it.
enum class SortKind {
    Text,            // byte order (the "C" locale's collation), whatever the process locale
    Number,          // the leading decimal number, as strtod reads it ("128 kbps" is 128)
    MinutesSeconds,  // "mm:ss"; texts without a colon compare equal
};

// Negative, zero or positive as a sorts before, with or after b in ascending order.
int CompareTexts(SortKind kind, const std::string& a, const std::string& b);

}  // namespace sonalto
