// Every reason the engine hands a front end is a code with its values, worded by each front end;
// only a codec's or the system's own words travel as a message.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/reason.h"

namespace sonalto {
namespace {

// Every code, with values in each of its fields.
std::vector<Reason> EveryCode() {
    std::vector<Reason> reasons;
    for (int code = 0; code <= static_cast<int>(kLastReasonCode); ++code) {
        Reason reason(static_cast<ReasonCode>(code));
        reason.detail = "Permission denied";
        reason.position = 44100 * 75;
        reason.total = 44100 * 80;
        reason.rate = 44100;
        reason.otherRate = 7;
        reason.lufs = -9.04;
        reason.wantedLufs = -5;
        reason.ceilingDb = -9;
        reason.cause = {Reason(ReasonCode::DiskFull)};
        reasons.push_back(reason);
    }
    return reasons;
}

TEST(ReasonCodes, EveryCodeHasItsEnglish) {
    for (const Reason& reason : EveryCode()) {
        SCOPED_TRACE(static_cast<int>(reason.code));
        const std::string english = EnglishText(reason);
        EXPECT_FALSE(english.empty());
        EXPECT_EQ(english.find('%'), std::string::npos) << english;
        if (reason.code != ReasonCode::Message) {
            // The fixed part is the code's own, not the detail's.
            EXPECT_NE(english, reason.detail);
        }
    }
    // Past the last code there is no wording: a code added after it moves kLastReasonCode.
    EXPECT_EQ(EnglishText(Reason(static_cast<ReasonCode>(static_cast<int>(kLastReasonCode) + 1))),
              "")
        << "kLastReasonCode is not the last code";
    // The values as the command line prints them.
    std::vector<Reason> reasons = EveryCode();
    const auto text = [&reasons](ReasonCode code) {
        return EnglishText(reasons[static_cast<std::size_t>(code)]);
    };
    EXPECT_EQ(text(ReasonCode::StreamEndsEarly),
              "source ends at 01:15, before the end of its stream");
    EXPECT_EQ(text(ReasonCode::NoAudioOfAnnounced),
              "the source decodes to no audio of the 3307500 samples it announces");
    EXPECT_EQ(text(ReasonCode::CannotMeasureLoudness),
              "cannot measure the loudness: the disk is full");
    EXPECT_EQ(text(ReasonCode::NormalisedUnderCeiling),
              "normalised to -9.0 LUFS instead of -5.0 LUFS, so that the true peak stays under "
              "-9.0 dBTP");
    EXPECT_EQ(text(ReasonCode::CannotPlaceTarget),
              "cannot put the target in place: Permission denied");
    EXPECT_EQ(EnglishText(Reason(ReasonCode::CannotOpenFile)),
              "cannot open the file: no such file");
    EXPECT_EQ(EnglishText(Reason(ReasonCode::CannotCreateTarget)), "cannot create the target");
    Reason mono(ReasonCode::VerifyFormatDiffers);
    mono.rate = 44100;
    mono.channels = 2;
    mono.otherRate = 48000;
    mono.number = 1;
    Reason unverified(ReasonCode::TargetDoesNotVerify);
    unverified.cause = {mono};
    EXPECT_EQ(EnglishText(unverified),
              "the target does not verify: it decodes as 44100 Hz, 2 channels, not 48000 Hz, "
              "1 channel");
    EXPECT_EQ(EnglishText(WriteFault(ENOSPC)), "the disk is full");
    EXPECT_EQ(EnglishText(WriteFault(0)), "write error");
    EXPECT_EQ(EnglishText(WriteFault(EIO)), "write error: Input/output error");
}

std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine's folders hand no sentence of their own to a reason: a literal given to a reason, a
// monitor or a probe's failure is a sentence without a code. (A text a decoder or the system
// hands up passes on as a message.)
TEST(ReasonCodes, NoSentenceOfTheEngineLeavesItWithoutACode) {
    const std::filesystem::path sources = std::filesystem::path(SONALTO_FIXTURES) / "../../src";
    const std::regex sentence(
        R"((Reason\s*[({]\s*(std::string\s*\()?"|Failure\(\s*"|(Failed|Warn)\(\s*"|(failure|warning|reason)\s*=\s*"))");
    std::size_t files = 0;
    for (const char* folder : {"base", "convert", "filelist"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sources / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
            if (name == "reason.cpp") continue;  // the English of each code
            ++files;
            std::istringstream lines(Text(entry.path()));
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number) {
                if (line.find("//") != std::string::npos && line.find("//") < line.find('"')) {
                    continue;
                }
                // An encoder's refusal of its parameters names them as the encoder takes them.
                if (line.find(" encoder refused ") != std::string::npos) continue;
                EXPECT_FALSE(std::regex_search(line, sentence))
                    << entry.path().lexically_relative(sources).string() << ":" << number << ": "
                    << line;
            }
        }
    }
    EXPECT_GT(files, 50U);
}

}  // namespace
}  // namespace sonalto
