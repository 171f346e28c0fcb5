#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

constexpr int kSources = 20;

struct Line {
    std::string source;
    std::string status;
    std::string target;
};

std::vector<Line> LinesOf(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream stream(out);
    std::string text;
    while (std::getline(stream, text)) {
        Line line;
        std::istringstream fields(text);
        std::getline(fields, line.source, '\t');
        std::getline(fields, line.status, '\t');
        std::getline(fields, line.target, '\t');
        lines.push_back(line);
    }
    return lines;
}

std::string Stem(int i) {
    return "tone" + std::to_string(i);
}

// Several runs of `convert` started at once into one output folder, as two terminals, the
// window and a cron job, or parallel jobs on one share do: each run plans its targets before
// the others have placed theirs, so every option meets targets that appear after its plan.
class ConcurrentRuns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<ScopedFolder>();
        for (int i = 0; i < kSources; ++i) {
            WriteNoiseWav(*folder_ / ("sources/" + Stem(i) + ".wav"), 22050, 2, 0.5);
        }
        // Each target as one run alone writes it: MP3 encoding is deterministic.
        const CliResult alone = RunCli(Args(*folder_ / "alone", "rename"), *folder_ / "home");
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        for (int i = 0; i < kSources; ++i) {
            reference_[Stem(i)] = ReadBytes(*folder_ / ("alone/" + Stem(i) + ".mp3"));
            ASSERT_FALSE(reference_[Stem(i)].empty());
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static std::vector<std::string> Args(const std::string& out, const std::string& ifExists) {
        return {"convert",
                "-q",
                "--defaults",
                "--all-pairs",
                "--to",
                "mp3",
                "-j",
                "2",
                "--if-exists",
                ifExists,
                "--out",
                out,
                *folder_ / "sources"};
    }

    // Starts `runs` runs together; their results in order.
    static std::vector<CliResult> RunTogether(int runs, const std::string& out,
                                              const std::string& ifExists) {
        std::vector<std::unique_ptr<CliProcess>> processes;
        for (int r = 0; r < runs; ++r) {
            processes.push_back(std::make_unique<CliProcess>(
                Args(out, ifExists), *folder_ / ("home" + std::to_string(r))));
        }
        std::vector<CliResult> results;
        for (auto& process : processes) results.push_back(process->Wait());
        return results;
    }

    static std::unique_ptr<ScopedFolder> folder_;
    static std::map<std::string, std::vector<uint8_t>> reference_;
};

std::unique_ptr<ScopedFolder> ConcurrentRuns::folder_;
std::map<std::string, std::vector<uint8_t>> ConcurrentRuns::reference_;

// Auto rename: every run converts every file, each to a name of its own (the planned name, or
// the next free one), and every target holds exactly what a run alone writes.
TEST_F(ConcurrentRuns, RenameGivesEachRunTheNextFreeName) {
    for (const int runs : {2, 4}) {
        SCOPED_TRACE(runs);
        const std::string out = *folder_ / ("rename" + std::to_string(runs));
        std::set<std::string> targets;
        for (const CliResult& result : RunTogether(runs, out, "rename")) {
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            const std::vector<Line> lines = LinesOf(result.out);
            EXPECT_EQ(lines.size(), std::size_t{kSources});
            for (const Line& line : lines) {
                EXPECT_EQ(line.status, fs::path(line.target).filename().string()) << line.source;
                EXPECT_TRUE(targets.insert(line.target).second) << "given twice: " << line.target;
            }
        }
        std::vector<std::string> expected;
        for (int i = 0; i < kSources; ++i) {
            for (int n = 0; n < runs; ++n) {
                const std::string name = Stem(i) + (n == 0 ? "" : "_" + std::to_string(n)) + ".mp3";
                expected.push_back(name);
                EXPECT_EQ(ReadBytes(out + "/" + name), reference_[Stem(i)]) << name;
            }
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(out), expected);  // no temporary file left
    }
}

// Skip and overwrite: one target per source, whole; under skip every file is converted by one
// run and skipped by the others, which still succeed; under overwrite every run converts.
TEST_F(ConcurrentRuns, SkipKeepsAndOverwriteReplacesWhole) {
    for (const std::string option : {"skip", "overwrite"}) {
        for (const int runs : {2, 4}) {
            SCOPED_TRACE(option + " " + std::to_string(runs));
            const std::string out = *folder_ / (option + std::to_string(runs));
            std::map<std::string, int> converted;
            for (const CliResult& result : RunTogether(runs, out, option)) {
                EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
                const std::vector<Line> lines = LinesOf(result.out);
                EXPECT_EQ(lines.size(), std::size_t{kSources});
                for (const Line& line : lines) {
                    if (line.status == "Target exists and skipped") continue;
                    EXPECT_EQ(line.status, fs::path(line.target).filename().string());
                    ++converted[line.target];
                }
            }
            std::vector<std::string> expected;
            for (int i = 0; i < kSources; ++i) {
                const std::string name = Stem(i) + ".mp3";
                expected.push_back(name);
                EXPECT_EQ(ReadBytes(out + "/" + name), reference_[Stem(i)]) << name;
                const int times = converted[out + "/" + name];
                if (option == "skip") {
                    EXPECT_EQ(times, 1) << name;
                } else {
                    EXPECT_EQ(times, runs) << name;
                }
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(FolderEntries(out), expected);
        }
    }
}

}  // namespace
}  // namespace sonalto::test
