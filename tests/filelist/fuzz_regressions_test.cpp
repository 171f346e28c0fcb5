#include <gtest/gtest.h>

#include <string>

#include "base/text_encoding.h"
#include "filelist/shell_link.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

// Shell links the fuzzer found faults with, each named after its fault.
TEST(ShellLinkFuzzRegressions, ParseToValidText) {
    struct Case {
        const char* file;
        const char* relativePath;
    };
    const Case cases[] = {
        // A byte above 0x7F in a string without the Unicode flag came out as it was: not UTF-8.
        {"ansi-string-not-utf8.lnk", "d\xC3\x94mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes =
            test::ReadBytes(std::string(SONALTO_FIXTURES) + "/fuzz/shell_link/" + c.file);
        const auto targets = ParseShellLink(bytes);
        ASSERT_TRUE(targets.has_value());
        EXPECT_EQ(targets->relativePath, c.relativePath);
        EXPECT_EQ(NormaliseUtf8(targets->localPath), targets->localPath);
    }
}

}  // namespace
}  // namespace sonalto
