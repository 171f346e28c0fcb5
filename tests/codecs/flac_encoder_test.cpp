#include "codecs/encoders/flac_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/required_tools.h"
#include "support/run_command.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

// A metadata block's length is a 24-bit field: a tag of more than 16 MiB cannot be one block.
constexpr std::size_t kBlockLimit = (1u << 24) - 1;

// A second of a stereo tone through the encoder with the given tags; true when it finished.
bool EncodeTone(CFlacEncoder& encoder, const std::string& path,
                const std::vector<std::string>& comments, const std::vector<TagPicture>& pictures) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!encoder.Open(descriptor)) return false;
    FlacStreamSetup setup;
    setup.expectedSamples = 44100;
    if (!encoder.Start(setup, comments, pictures)) return false;
    std::vector<int32_t> left(44100), right(44100);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<int32_t>(9000 * std::sin(0.05 * static_cast<double>(i)));
        right[i] = -left[i] / 2;
    }
    const int32_t* planes[] = {left.data(), right.data()};
    return encoder.Encode(planes, 44100) && encoder.Finish();
}

// What does not fit a FLAC file's metadata is left out, so the file stays readable: a picture
// whose block would pass the 24-bit length, comments past that length in all, entries without
// a key, a picture whose MIME type is not printable ASCII. What fits is written as a reader
// reads it back.
TEST(FlacEncoder, LeavesOutWhatTheMetadataCannotHold) {
    ASSERT_TRUE(test::RequireTool("flac"));
    ScopedFolder dir;
    TagPicture small{"image/png", "front", TagPicture::kFrontCover, std::vector<uint8_t>(100, 7)};
    TagPicture huge{"image/jpeg", "poster", 0, std::vector<uint8_t>(kBlockLimit, 1)};
    TagPicture oddType{"image/\x01png", "", 0, {1, 2, 3}};
    // An entry ends at a zero byte and is made well-formed UTF-8, as readers take it.
    const std::vector<std::string> comments = {"TITLE=Fits",
                                               "no key here",
                                               "=no key",
                                               "LYRICS=" + std::string(kBlockLimit - 100, 'a'),
                                               std::string("ALBUM=Cut\0here", 14),
                                               "GENRE=\xff",
                                               "ARTIST=Also fits"};
    CFlacEncoder encoder;
    const std::string path = dir / "tags.flac";
    ASSERT_TRUE(EncodeTone(encoder, path, comments, {huge, small, oddType}));
    EXPECT_EQ(encoder.Comments(),
              (std::vector<std::string>{"TITLE=Fits", "ALBUM=Cut", "GENRE=\xEF\xBF\xBD",
                                        "ARTIST=Also fits"}));
    EXPECT_EQ(encoder.Pictures(), std::vector<TagPicture>{small});
    EXPECT_EQ(encoder.left(), 5);
    const test::CommandResult tested = RunCommand("flac -t -s " + ShellQuote(path));
    EXPECT_EQ(tested.exitCode, 0) << tested.err;
    const test::CommandResult listed =
        RunCommand("metaflac --export-tags-to=- " + ShellQuote(path));
    EXPECT_EQ(listed.out, "TITLE=Fits\nALBUM=Cut\nGENRE=\xEF\xBF\xBD\nARTIST=Also fits\n");
}

}  // namespace
}  // namespace sonalto
