#include "filelist/sort_compare.h"

#include <cstdlib>

namespace sonalto {
namespace {

int CompareNumbers(const std::string& a, const std::string& b) {
    const double x = std::strtod(a.c_str(), nullptr);
    const double y = std::strtod(b.c_str(), nullptr);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Total seconds of an "mm:ss" text; nothing without a colon.
bool ReadMinutesSeconds(const std::string& text, long long& seconds) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const long long minutes = std::strtoll(text.c_str(), nullptr, 10);
    seconds = minutes * 60 + std::strtoll(text.c_str() + colon + 1, nullptr, 10);
    return true;
}

int CompareMinutesSeconds(const std::string& a, const std::string& b) {
    long long x = 0;
    long long y = 0;
    if (!ReadMinutesSeconds(a, x) || !ReadMinutesSeconds(b, y)) return 0;
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

int CompareTexts(SortKind kind, const std::string& a, const std::string& b) {
    switch (kind) {
        case SortKind::Number:
            return CompareNumbers(a, b);
        case SortKind::MinutesSeconds:
            return CompareMinutesSeconds(a, b);
        case SortKind::Text:
            break;
    }
    // Bytes as unsigned values, as strcmp orders them; unlike strcoll this does not follow the
    // process locale, which the application object sets to the user's.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

}  // namespace sonalto
