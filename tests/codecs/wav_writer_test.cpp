#include "codecs/wav/wav_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "codecs/wav/little_endian.h"
#include "codecs/wav/wav_reader.h"
#include "support/required_tools.h"
#include "support/run_command.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::ReadBytes;
using test::ScopedFolder;
using test::WriteBytes;

// Neither helper checks bounds: FieldAt needs four bytes from the offset and HalfAt two, so the
// tests assert the file's size before reading fields.
uint32_t FieldAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return LoadLe32(bytes.data() + offset);
}

uint16_t HalfAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return LoadLe16(bytes.data() + offset);
}

class WavWriter : public testing::Test {
  protected:
    // path_ is initialised from dir_, and members are built in declaration order, so dir_ has to
    // stay first.
    ScopedFolder dir_;
    std::string path_ = dir_ / "out.wav";
};

TEST_F(WavWriter, StereoSixteenBitHeaderAndFrames) {
    std::vector<int16_t> left(1000), right(1000);
    for (int i = 0; i < 1000; ++i) {
        left[i] = static_cast<int16_t>(i * 30 - 15000);
        right[i] = static_cast<int16_t>(-i * 7);
    }
    CWavWriter writer;
    ASSERT_TRUE(writer.Create(path_, 1, 16, 44100));
    ASSERT_TRUE(writer.Write16(left.data(), right.data(), 600));
    // The second call continues at frame 600, so the data size of 4000 checked below (1000 frames
    // of 4 bytes) shows that the header counts both calls.
    ASSERT_TRUE(writer.Write16(left.data() + 600, right.data() + 600, 400));
    ASSERT_TRUE(writer.Close());

    const std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 4044u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4044 - 8 = 4036.
    EXPECT_EQ(FieldAt(bytes, 4), 4036u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(FieldAt(bytes, 16), 16u);
    EXPECT_EQ(HalfAt(bytes, 20), 1);
    EXPECT_EQ(HalfAt(bytes, 22), 2);
    EXPECT_EQ(FieldAt(bytes, 24), 44100u);
    // Bytes per second are rate times frame size: 44100 * 4 = 176400.
    EXPECT_EQ(FieldAt(bytes, 28), 176400u);
    EXPECT_EQ(HalfAt(bytes, 32), 4);
    EXPECT_EQ(HalfAt(bytes, 34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(FieldAt(bytes, 40), 4000u);
    EXPECT_EQ(static_cast<int16_t>(HalfAt(bytes, 44)), left[0]);
    EXPECT_EQ(static_cast<int16_t>(HalfAt(bytes, 46)), right[0]);

    // Our own reader takes the file back sample for sample.
    CWavReader reader;
    ASSERT_TRUE(reader.Open(path_));
    EXPECT_EQ(reader.totalSamples, 1000u);
    ASSERT_TRUE(reader.PrepareRead());
    const auto decoded = test::DrainReader(reader);
    ASSERT_EQ(decoded.samples.size(), 2000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(decoded.samples[2 * i], left[i]);
        ASSERT_EQ(decoded.samples[2 * i + 1], right[i]);
    }
}

TEST_F(WavWriter, EmptyMonoEightBitFile) {
    CWavWriter writer;
    // A second argument of 0 gives mono, seen in the frame size of 1 byte below; 1 gives stereo.
    ASSERT_TRUE(writer.Create(path_, 0, 8, 8000));
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(FieldAt(bytes, 4), 36u);
    EXPECT_EQ(FieldAt(bytes, 40), 0u);
    EXPECT_EQ(FieldAt(bytes, 28), 8000u);
    EXPECT_EQ(HalfAt(bytes, 32), 1);
}

TEST_F(WavWriter, EightBitStereoInterleaves) {
    const uint8_t left[] = {1, 2, 3};
    const uint8_t right[] = {250, 251, 252};
    CWavWriter writer;
    ASSERT_TRUE(writer.Create(path_, 1, 8, 8000));
    ASSERT_TRUE(writer.Write8(left, right, 3));
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> bytes = ReadBytes(path_);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()),
              (std::vector<uint8_t>{1, 250, 2, 251, 3, 252}));
}

// Close twice, destruction after Close, destruction while open, and Create over an old file.
TEST_F(WavWriter, CloseIsIdempotentAndDestructionCloses) {
    // The old file is far longer than the new one, so a Create that did not truncate would leave
    // 10000 bytes instead of 44 + 4 * 2 = 52.
    WriteBytes(path_, std::vector<uint8_t>(10000, 0xAB));
    const int16_t samples[] = {1, 2, 3, 4};
    {
        CWavWriter writer;
        ASSERT_TRUE(writer.Create(path_, 0, 16, 8000));
        ASSERT_TRUE(writer.Write16(samples, nullptr, 4));
        ASSERT_TRUE(writer.Close());
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_TRUE(writer.Close());
    }
    std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 52u);  // the old 10000 bytes are gone
    EXPECT_EQ(FieldAt(bytes, 40), 8u);

    {
        CWavWriter writer;
        ASSERT_TRUE(writer.Create(path_, 0, 16, 8000));
        // No Close here: the scope's end has to write out the samples and complete both size
        // fields.
        ASSERT_TRUE(writer.Write16(samples, nullptr, 2));
    }
    bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(FieldAt(bytes, 4), 40u);
    EXPECT_EQ(FieldAt(bytes, 40), 4u);
}

TEST_F(WavWriter, CreateFailsWhereNoFileCanBeMadeOrWritten) {
    CWavWriter writer;
    EXPECT_FALSE(writer.Create(dir_ / "no/such/folder/out.wav", 1, 16, 44100));
    EXPECT_FALSE(writer.IsOpen());
    // /dev/full refuses every write for lack of space but does not exist on every platform. Create
    // has to push the header out itself to notice this, and must not stay open afterwards.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(writer.Create("/dev/full", 1, 16, 44100));  // the header does not fit
        EXPECT_FALSE(writer.IsOpen());
    }
}

// A chunk that would carry the file past the size limit is refused whole; the header then
// describes exactly what was written, and Close reports the failure.
TEST_F(WavWriter, RefusesToGrowPastTheSizeLimit) {
    const std::vector<int16_t> samples(100, 7);
    // Room for exactly 100 mono samples of 2 bytes: the first write ends right on the limit and is
    // accepted, and a single sample more is refused.
    CWavWriter writer(CWavWriter::kHeaderBytes + 200);
    ASSERT_TRUE(writer.Create(path_, 0, 16, 8000));
    ASSERT_TRUE(writer.Write16(samples.data(), nullptr, 100));
    EXPECT_FALSE(writer.Write16(samples.data(), nullptr, 1));
    EXPECT_FALSE(writer.Write16(samples.data(), nullptr, 0)) << "the writer stays failed";
    EXPECT_FALSE(writer.Close());
    const std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), 244u);
    EXPECT_EQ(FieldAt(bytes, 40), 200u);
    EXPECT_EQ(FieldAt(bytes, 4), 236u);
}

// Past what RIFF's 32-bit sizes can state, the file becomes RF64 at Close: a ds64 chunk with the
// 64-bit sizes, the same fmt chunk, the data moved back whole; up to that size it stays the plain
// RIFF file it always was. (The limit is lowered here to reach it cheaply.)
TEST_F(WavWriter, BecomesRf64PastTheRiffLimit) {
    std::vector<int16_t> left(300), right(300);
    for (int i = 0; i < 300; ++i) {
        left[i] = static_cast<int16_t>(i * 37);
        right[i] = static_cast<int16_t>(-i * 11);
    }
    constexpr uint64_t kRiffLimit = CWavWriter::kHeaderBytes + 1000;  // 250 stereo frames
    for (const int frames : {250, 300}) {
        SCOPED_TRACE(frames);
        CWavWriter writer(CWavWriter::kMaxRf64FileBytes, kRiffLimit);
        ASSERT_TRUE(writer.Create(path_, 1, 16, 8000));
        ASSERT_TRUE(writer.Write16(left.data(), right.data(), frames));
        ASSERT_TRUE(writer.Close());
        const std::vector<uint8_t> bytes = ReadBytes(path_);
        if (frames == 250) {
            ASSERT_EQ(bytes.size(), kRiffLimit);
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
            EXPECT_EQ(FieldAt(bytes, 40), 1000u);
            continue;
        }
        ASSERT_EQ(bytes.size(), CWavWriter::kRf64HeaderBytes + 1200u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RF64");
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "ds64");
        EXPECT_EQ(FieldAt(bytes, 20), 1272u);  // RIFF size, low half
        EXPECT_EQ(FieldAt(bytes, 28), 1200u);  // data size, low half
        EXPECT_EQ(FieldAt(bytes, 36), 300u);   // frames, low half
        EXPECT_EQ(std::string(bytes.begin() + 72, bytes.begin() + 76), "data");
        CWavReader reader;
        ASSERT_TRUE(reader.Open(path_) && reader.PrepareRead()) << reader.OpenFailure();
        EXPECT_EQ(reader.totalSamples, 300u);
        std::array<int16_t, kMaxChunkSamples> readLeft{}, readRight{};
        PcmChunk chunk{readLeft.data(), readRight.data()};
        reader.ReadChunk(chunk);
        ASSERT_EQ(chunk.count, 300);
        EXPECT_TRUE(std::equal(left.begin(), left.end(), readLeft.begin()));
        EXPECT_TRUE(std::equal(right.begin(), right.end(), readRight.begin()));
    }
}

// The extensible header (24-bit samples) moves into an RF64 file whole too: its 40-byte fmt
// chunk, then the data, which reads back as the samples written.
TEST_F(WavWriter, ExtensibleHeaderBecomesRf64) {
    std::vector<int32_t> left(300), right(300);
    for (int i = 0; i < 300; ++i) {
        left[i] = i * 27961 - 4194304;
        right[i] = -i * 113;
    }
    constexpr uint64_t kExtensibleHeader = 68;
    CWavWriter writer(CWavWriter::kMaxRf64FileBytes, kExtensibleHeader + 1000);
    ASSERT_TRUE(writer.Create(path_, 1, 24, 96000));
    ASSERT_TRUE(writer.Write24(left.data(), right.data(), 300));
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), kExtensibleHeader + 36 + 1800u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RF64");
    EXPECT_EQ(FieldAt(bytes, 28), 1800u);  // data size, low half
    EXPECT_EQ(FieldAt(bytes, 52), 40u);    // the fmt chunk's size
    EXPECT_EQ(std::string(bytes.begin() + 96, bytes.begin() + 100), "data");
    CWavReader reader;
    ASSERT_TRUE(reader.Open(path_) && reader.PrepareRead()) << reader.OpenFailure();
    EXPECT_TRUE(reader.extensible);
    EXPECT_EQ(reader.outBits, 24);
    std::array<int32_t, kMaxChunkSamples> readLeft{}, readRight{};
    PcmChunk chunk{readLeft.data(), readRight.data()};
    reader.ReadChunk(chunk);
    ASSERT_EQ(chunk.count, 300);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), readLeft.begin()));
    EXPECT_TRUE(std::equal(right.begin(), right.end(), readRight.begin()));
}

// Each sample kind's header: the plain 44 bytes for 8 and 16 bits, the extensible form for the
// wider kinds, and for float (not PCM) a fact chunk before the data holding the frame count,
// also in an RF64 file, where the count gives way to the ds64 chunk's. Our reader and sox take
// each file, sox with the right sample count.
TEST_F(WavWriter, HeaderOfEachSampleKind) {
    ASSERT_TRUE(test::RequireTool("sox"));
    const std::vector<float> floats{0.5f, -0.25f, 0.125f, -1.0f, 0.75f, 0.0f, 0.3f};
    const std::vector<int32_t> ints{100, -200, 300, -400, 500, -600, 700};
    const std::vector<int16_t> shorts{100, -200, 300, -400, 500, -600, 700};
    const std::vector<uint8_t> bytes8{1, 2, 3, 4, 5, 6, 7};
    const struct {
        int stereo, bits;
        bool floating;
        uint64_t riffLimit;
        std::size_t headerBytes;
        bool fact;
    } cases[] = {
        {0, 8, false, CWavWriter::kMaxFileBytes, 44, false},
        {1, 16, false, CWavWriter::kMaxFileBytes, 44, false},
        {1, 24, false, CWavWriter::kMaxFileBytes, 68, false},
        {0, 32, false, CWavWriter::kMaxFileBytes, 68, false},
        {1, 32, true, CWavWriter::kMaxFileBytes, 80, true},
        {0, 32, true, CWavWriter::kMaxFileBytes, 80, true},
        {1, 32, true, 80 + 40, 80 + 36, true},  // past the limit: RF64
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.floating ? " float" : "") +
                     (c.stereo ? " stereo" : " mono") + " limit " + std::to_string(c.riffLimit));
        CWavWriter writer(CWavWriter::kMaxRf64FileBytes, c.riffLimit);
        ASSERT_TRUE(
            writer.Create(path_, c.stereo, static_cast<uint16_t>(c.bits), 48000, c.floating));
        const int frames = 7;
        if (c.floating) {
            ASSERT_TRUE(writer.WriteFloat(floats.data(), floats.data(), frames));
        } else if (c.bits == 8) {
            ASSERT_TRUE(writer.Write8(bytes8.data(), bytes8.data(), frames));
        } else if (c.bits == 16) {
            ASSERT_TRUE(writer.Write16(shorts.data(), shorts.data(), frames));
        } else if (c.bits == 24) {
            ASSERT_TRUE(writer.Write24(ints.data(), ints.data(), frames));
        } else {
            ASSERT_TRUE(writer.Write32(ints.data(), ints.data(), frames));
        }
        ASSERT_TRUE(writer.Close());
        const std::vector<uint8_t> file = ReadBytes(path_);
        const std::size_t dataBytes = frames * (c.stereo + 1) * (c.bits / 8);
        ASSERT_EQ(file.size(), c.headerBytes + dataBytes);
        EXPECT_EQ(std::string(file.end() - dataBytes - 8, file.end() - dataBytes - 4), "data");
        EXPECT_EQ(FieldAt(file, file.size() - dataBytes - 4),
                  c.riffLimit < file.size() ? 0xFFFFFFFFu : dataBytes);
        const auto fact = file.end() - dataBytes - 20;
        EXPECT_EQ(std::string(fact, fact + 4) == "fact", c.fact);
        if (c.fact) {
            EXPECT_EQ(FieldAt(file, file.size() - dataBytes - 16), 4u);
            EXPECT_EQ(FieldAt(file, file.size() - dataBytes - 12),
                      c.riffLimit < file.size() ? 0xFFFFFFFFu : uint32_t(frames));
        }
        CWavReader reader;
        ASSERT_TRUE(reader.Open(path_) && reader.PrepareRead()) << reader.OpenFailure();
        EXPECT_EQ(reader.totalSamples, uint32_t(frames));
        // sox 14.4 takes every extensible non-PCM file for one missing its extension, whatever
        // it holds; any other warning is ours.
        const auto sox = test::RunCommand("sox -V2 " + test::ShellQuote(path_) + " -n stat");
        EXPECT_EQ(sox.exitCode, 0);
        std::string warnings = sox.err.substr(0, sox.err.find("Samples read:"));
        const std::string known = "sox WARN wav: wave header missing extended part of fmt chunk\n";
        if (c.floating && warnings.starts_with(known)) warnings.erase(0, known.size());
        EXPECT_EQ(warnings, "");
        const std::size_t read = sox.err.find("Samples read:");
        ASSERT_NE(read, std::string::npos) << sox.err;
        EXPECT_EQ(std::atoi(sox.err.c_str() + read + 13), frames * (c.stereo + 1));
    }
}

TEST(WavWriterLimit, DefaultLimitIsWhatTheRiffSizeCanState) {
    // The field's largest value, 0xFFFFFFFF, does not count the first 8 bytes, so the file itself
    // may be 8 bytes longer.
    EXPECT_EQ(CWavWriter::kMaxFileBytes - 8, 0xFFFFFFFFull);
}

// The file system refuses part of a write (a file size limit): the Write16 whose frames fill the
// buffer and every call after it say so, Close too, and the header matches the bytes that
// reached the disk.
TEST_F(WavWriter, ReportsAShortWrite) {
    constexpr rlim_t kLimit = CWavWriter::kHeaderBytes + 1000;
    // The limit is set in a child process because it covers the whole process, and a lowered hard
    // limit cannot be raised again without privilege. The child leaves through _exit, which runs
    // no destructors or exit handlers over its copy of the parent's state, and its exit code names
    // the step that went wrong.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process at the limit; when it is ignored, the write fails
        // with an error the writer can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        std::vector<int16_t> left(kMaxChunkSamples, 1), right(kMaxChunkSamples, -1);
        CWavWriter writer;
        if (!writer.Create(path_, 1, 16, 8000)) _exit(11);
        // Enough chunks to fill the buffer more than once.
        const int chunks = int(2 * CWavWriter::kBufferBytes / (4 * kMaxChunkSamples)) + 1;
        // The division rounds down, so the added chunk takes the total past two full buffers. The
        // loop stops at the first refusal, because samples still in the buffer cannot fail yet.
        int failedAt = -1;
        for (int i = 0; i < chunks && failedAt < 0; ++i) {
            if (!writer.Write16(left.data(), right.data(), kMaxChunkSamples)) failedAt = i;
        }
        if (failedAt < 0) _exit(12);
        // One frame would easily fit in a buffer, so only a remembered failure can refuse it.
        if (writer.Write16(left.data(), right.data(), 1)) _exit(14);
        if (writer.Close()) _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<uint8_t> bytes = ReadBytes(path_);
    ASSERT_EQ(bytes.size(), kLimit);
    // 1000 bytes are 250 stereo frames, far fewer than the child handed over: the header counts
    // what reached the disk, not what was accepted.
    EXPECT_EQ(FieldAt(bytes, 40), 1000u);
}

}  // namespace
}  // namespace sonalto
