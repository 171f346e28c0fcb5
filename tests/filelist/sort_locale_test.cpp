#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "filelist/sort_compare.h"

namespace sonalto {
namespace {

// Sets the collation of the process for one test, as the application object does at start-up,
// and puts the previous one back.
class ScopedCollation {
  public:
    ScopedCollation() : saved_(std::setlocale(LC_COLLATE, nullptr)) {
        // A language's collation where one is installed: it puts "a" before "B" and weighs
        // punctuation and accents last. C.UTF-8 is byte order already.
        for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
            if (std::setlocale(LC_COLLATE, name) != nullptr) {
                name_ = name;
                break;
            }
        }
    }
    ~ScopedCollation() { std::setlocale(LC_COLLATE, saved_.c_str()); }
    const std::string& name() const { return name_; }

  private:
    std::string saved_;
    std::string name_ = "C";
};

TEST(CompareTexts, TextIsByteOrderWhateverTheProcessCollation) {
    const ScopedCollation collation;
    SCOPED_TRACE("LC_COLLATE " + collation.name());
    const std::vector<std::string> byteOrder = {"B.ogg",   "Z.ogg", "_b.ogg",
                                                "a b.ogg", "a.ogg", "ab.ogg",
                                                "b.ogg",   "z.ogg", "\xC3\xA9t\xC3\xA9.ogg"};
    for (std::size_t i = 0; i + 1 < byteOrder.size(); ++i) {
        EXPECT_LT(CompareTexts(SortKind::Text, byteOrder[i], byteOrder[i + 1]), 0)
            << byteOrder[i] << " before " << byteOrder[i + 1];
        EXPECT_GT(CompareTexts(SortKind::Text, byteOrder[i + 1], byteOrder[i]), 0)
            << byteOrder[i + 1] << " after " << byteOrder[i];
    }
}

}  // namespace
}  // namespace sonalto
