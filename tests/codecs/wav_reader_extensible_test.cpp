// The extensible form (format tag 0xFFFE) as ffmpeg writes it, and the extensions that are
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/required_tools.h"
#include "support/run_command.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::Bytes;

std::string RealWorld(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/realworld/" + name;
}

// What ffmpeg decodes from the file in the raw form `format` (s16le, s32le, f32le).
std::string FfmpegRaw(const std::string& path, const std::string& format) {
    EXPECT_TRUE(test::RequireTool("ffmpeg"));
    // The samples come back on standard output ("-"). With "-v error" the error stream holds
    // nothing but real errors, which makes it usable as the failure message.
    const test::CommandResult decoded = test::RunCommand(
        "ffmpeg -nostdin -v error -i " + test::ShellQuote(path) + " -f " + format + " -");
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    return decoded.out;
}

// Copies the samples' memory as it stands, in the machine's byte order, so comparing with ffmpeg's
// "le" forms needs a little-endian host. The explicit length keeps zero bytes, which would
// otherwise end the string.
template <typename Sample>
std::string RawOf(const std::vector<Sample>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(Sample)};
}

// Every subformat at its own resolution: 24-bit samples (shifted up to ffmpeg's 32-bit form),
// 32-bit ones and floats exactly as ffmpeg decodes them, G.711 as 16-bit samples.
TEST(WavReaderExtensible, EachSubformatReadsAsItsPlainTag) {
    const struct {
        const char* file;
        uint16_t tag;
        uint16_t bits;
        uint32_t rate;
        int32_t outBits;
        bool outFloating;
    } cases[] = {
        {"ext_pcm24.wav", 1, 24, 44100, 24, false},
        {"ext_pcm32.wav", 1, 32, 44100, 32, false},
        {"ext_float32.wav", 3, 32, 44100, 32, true},
        {"ext_alaw_96000.wav", 6, 8, 96000, 16, false},
        {"ext_mulaw_96000.wav", 7, 8, 96000, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CWavReader reader;
        ASSERT_TRUE(reader.Open(RealWorld(c.file))) << reader.OpenFailure();
        EXPECT_TRUE(reader.extensible);
        // The file itself says 0xFFFE; the reader is expected to report the plain tag that the
        // subformat stands for.
        EXPECT_EQ(reader.formatTag, c.tag);
        EXPECT_EQ(reader.bitsPerSample, c.bits);
        EXPECT_EQ(reader.validBitsPerSample, c.bits);
        EXPECT_EQ(reader.channelMask, 3u);  // front left, front right
        EXPECT_EQ(reader.channels, 2);
        EXPECT_EQ(reader.sampleRate, c.rate);
        EXPECT_EQ(reader.outChannels, 2);
        EXPECT_EQ(reader.outBits, c.outBits);
        EXPECT_EQ(reader.outFloating, c.outFloating);
        // The fixtures last a tenth of a second: 4410 frames at 44100 Hz, 9600 at 96000 Hz.
        EXPECT_EQ(reader.totalSamples, c.rate / 10);
        ASSERT_TRUE(reader.PrepareRead());
        std::string ours;
        std::string theirs;
        // Float has to be tested first: its outBits is 32 too, so the next branch would drain it
        // as integers.
        if (c.outFloating) {
            ours = RawOf(test::DrainReader<float>(reader).samples);
            theirs = FfmpegRaw(RealWorld(c.file), "f32le");
        } else if (c.outBits > 16) {
            std::vector<int32_t> samples = test::DrainReader<int32_t>(reader).samples;
            // A 24-bit sample moves up by 8, so 0x332211 becomes 0x33221100 and -1 becomes -256; a
            // 32-bit one moves by 0. The shift is done unsigned to keep the sign bit out of signed
            // arithmetic.
            for (int32_t& sample : samples) sample = int32_t(uint32_t(sample) << (32 - c.outBits));
            ours = RawOf(samples);
            theirs = FfmpegRaw(RealWorld(c.file), "s32le");
        } else {
            ours = RawOf(test::DrainReader(reader).samples);
            theirs = FfmpegRaw(RealWorld(c.file), "s16le");
        }
        EXPECT_EQ(ours.size(), theirs.size());
        // Compared as a bool, so that a mismatch does not print the binary contents of both
        // strings.
        EXPECT_TRUE(ours == theirs);
    }
}

// The 40-byte extensible "fmt " body: the common part, the extension size, valid bits, the
// speaker mask and the subformat GUID {0000tttt-0000-0010-8000-00AA00389B71}.
Bytes ExtensibleBody(uint16_t channels, uint16_t bits, uint16_t validBits, uint16_t subformat,
                     uint16_t extensionSize = 22, uint8_t guidLastByte = 0x71) {
    // Whole bytes, rounded down: 2 channels of 24 bits give 6, one channel of 12 bits gives 1.
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    Bytes body = test::FormatBody(0xFFFE, channels, 8000, align, bits);
    // The 22 counts 2 bytes of valid bits, 4 of mask and 16 of GUID. Another extensionSize changes
    // this stated number alone; the body stays 40 bytes long.
    body.U16(extensionSize).U16(validBits).U32(channels == 2 ? 3 : 4).U16(subformat);
    // The 14 GUID bytes after the subformat's two. The first three GUID fields are little-endian,
    // hence 0x10, 0 for "0010"; the last eight bytes stand in the order they are printed.
    body.Raw({0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, guidLastByte});
    return body;
}

std::vector<uint8_t> WaveWithFormat(const std::vector<uint8_t>& formatBody) {
    Bytes chunks;
    // Twelve zero bytes are whole frames for both accepted layouts: two of 6 bytes (24-bit stereo)
    // or six of 2 bytes (16-bit mono).
    chunks.Chunk("fmt ", formatBody).Chunk("data", std::vector<uint8_t>(12, 0));
    return test::RiffWave(chunks);
}

TEST(WavReaderExtensible, ExtensionsThatDoNotFitAreRefused) {
    Bytes shortChunk = test::FormatBody(0xFFFE, 2, 8000, 4, 16);
    shortChunk.U16(0);  // an 18-byte chunk: no room for the extension
    const struct {
        const char* what;
        std::vector<uint8_t> format;
        bool accepted;
        const char* failure;
    } cases[] = {
        {"20 valid bits in a 24-bit container", ExtensibleBody(2, 24, 20, 1), true, ""},
        {"valid bits 0 means the container", ExtensibleBody(1, 16, 0, 1), true, ""},
        {"18-byte chunk", shortChunk, false,
         "unsupported WAV encoding: extensible format in a 18-byte format chunk"},
        {"extension size below 22", ExtensibleBody(2, 16, 16, 1, 10), false,
         "unsupported WAV encoding: extensible format with a 10-byte extension"},
        {"unknown GUID tail", ExtensibleBody(2, 16, 16, 1, 22, 0x72), false,
         "unsupported WAV encoding: extensible subformat {00000001-0000-0010-8000-00AA00389B72}"},
        {"subformat with no plain reader here", ExtensibleBody(2, 16, 16, 0x11), false,
         "unsupported WAV encoding: extensible subformat {00000011-0000-0010-8000-00AA00389B71}"},
        {"valid bits above the container", ExtensibleBody(2, 16, 24, 1), false,
         "unsupported WAV encoding: 24 valid bits in a 16-bit container"},
        {"plain rules still hold: 12-bit PCM", ExtensibleBody(1, 12, 12, 1), false,
         "unsupported WAV encoding: 12-bit PCM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedFolder folder;
        const std::string path = folder / "x.wav";
        const std::vector<uint8_t> bytes = WaveWithFormat(c.format);
        // Built from a range, not from a C string, so the zero bytes in the header and data reach
        // the file.
        test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        CWavReader reader;
        // EXPECT lets the reason below be compared even when the result is the wrong one, which
        // shows why a file was refused.
        EXPECT_EQ(reader.Open(path), c.accepted);
        EXPECT_EQ(EnglishText(reader.OpenFailure()), c.failure);
        // A refusal is a code, so that the window words it; only the encoding's name is a value.
        EXPECT_EQ(reader.OpenFailure().code,
                  c.accepted ? ReasonCode::Message : ReasonCode::WavUnsupportedEncoding);
        if (c.accepted) {
            EXPECT_TRUE(reader.PrepareRead());
        }
    }
}

}  // namespace
}  // namespace sonalto
