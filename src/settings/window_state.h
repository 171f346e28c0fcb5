#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sonalto {

// What the window remembers of itself between runs: where it stood, its list's column widths
// and sort, and the folder its Add Files dialog showed last. It lives in the settings store's
// file in a group of its own ("Window"), so the command line, which neither uses nor sets these
// values, does not list or check them.
struct WindowState {
    std::optional<int32_t> WindowX;  // the top-left corner, when one was stored
    std::optional<int32_t> WindowY;
    std::vector<int32_t> ColumnWidths;  // empty: the list's own widths
    int32_t SortColumn = -1;            // -1: no sort to bring back
    int32_t SortAscending = 1;
    std::string AddFilesFolder;

    // Reads what is stored in `storeFile` (the per-user store when empty). A missing or
    // malformed value keeps its default; widths come back only as a whole list of positive
    // numbers.
    static WindowState Load(const std::filesystem::path& storeFile);
    // Writes every value (a position or sort not known is removed); false when the store cannot
    // be written.
    bool Save(const std::filesystem::path& storeFile) const;
};

}  // namespace sonalto
