// The decoders of the sources read only: FLAC (native and in Ogg) and Opus through their
// libraries, AIFF and Wave64 through libsndfile, RF64 through our WAV reader. Lossless files must
// come back sample for sample; every read obeys the chunk contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "codecs/decoders/flac_decoder.h"
#include "codecs/decoders/ogg_content.h"
#include "codecs/decoders/opus_decoder.h"
#include "codecs/decoders/sndfile_decoder.h"
#include "codecs/wav/wav_reader.h"
#include "stream_test_support.h"
#include "support/required_tools.h"
#include "support/run_command.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::DecodeAll;
using test::DecodedStream;

std::string Source(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/sources/" + name;
}

// What ffmpeg decodes a file to, as 16-bit samples of `channels` channels.
std::vector<int16_t> Ffmpeg(const std::string& path, const std::string& options = "") {
    const test::CommandResult decoded =
        test::RunCommand("ffmpeg -nostdin -v error -i " + test::ShellQuote(path) + " " + options +
                         " -f s16le -acodec pcm_s16le -");
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    return test::Samples16(decoded.out);
}

// A copy of a fixture with some bytes changed.
std::string Damaged(const test::ScopedFolder& folder, const std::string& name,
                    const std::function<void(std::vector<uint8_t>&)>& damage) {
    std::vector<uint8_t> bytes = test::ReadBytes(Source(name));
    damage(bytes);
    const std::string path = folder / ("damaged-" + name);
    test::WriteBytes(path, bytes);
    return path;
}

template <typename Sample>
void ExpectChunkContract(const test::BasicDecodedStream<Sample>& decoded, uint64_t total) {
    EXPECT_TRUE(decoded.lastResult);
    EXPECT_EQ(decoded.endOfStream, 1);
    EXPECT_FALSE(decoded.monoWroteRight);
    uint64_t sum = 0;
    for (int32_t count : decoded.counts) {
        EXPECT_LE(count, kMaxChunkSamples);
        sum += static_cast<uint64_t>(count);
    }
    EXPECT_EQ(sum, total);
}

// Lossless sources decode to exactly the tone they were made from; 24-bit ones at 24 bits,
// whose top 16 bits are the 16-bit raw file of the tone (the route tests compare all 24 with
// flac's and sox's decode).
TEST(SourceDecoders, LosslessFilesDecodeSampleForSample) {
    const struct {
        const char* file;
        const char* samples;
        int channels;
        int rate;
    } cases[] = {
        {"tagged16_stereo.flac", "stereo16.s16", 2, 44100},
        {"mono24_48000.flac", "mono24.s16", 1, 48000},
        {"flac_in_ogg.oga", "stereo16.s16", 2, 44100},
        {"stereo16.aiff", "stereo16.s16", 2, 44100},
        {"mono24.aifc", "mono24.s16", 1, 48000},
        {"stereo16.w64", "stereo16.s16", 2, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<int16_t> expected = test::ReadSamples16(Source(c.samples));
        const std::string name = c.file;
        const bool wide = name.starts_with("mono24");
        test::BasicDecodedStream<int32_t> decoded;
        uint64_t total = 0;
        auto decode = [&](auto& decoder) {
            EXPECT_EQ(decoder.outChannels(), c.channels);
            if (wide) {
                decoded = DecodeAll<int32_t>(decoder, c.channels);
                for (int32_t& sample : decoded.interleaved) sample >>= 8;
            } else {
                const DecodedStream narrow = DecodeAll(decoder, c.channels);
                decoded.interleaved.assign(narrow.interleaved.begin(), narrow.interleaved.end());
                decoded.counts = narrow.counts;
                decoded.lastResult = narrow.lastResult;
                decoded.endOfStream = narrow.endOfStream;
                decoded.monoWroteRight = narrow.monoWroteRight;
            }
        };
        if (name.ends_with(".flac") || name.ends_with(".oga")) {
            CFlacDecoder decoder;
            ASSERT_TRUE(decoder.Open(Source(c.file))) << decoder.OpenFailure();
            EXPECT_EQ(decoder.inOgg, name.ends_with(".oga"));
            EXPECT_EQ(decoder.channels, c.channels);
            EXPECT_EQ(decoder.sampleRate, c.rate);
            EXPECT_TRUE(decoder.hasMd5);
            total = decoder.totalSamples;
            EXPECT_EQ(decoder.outBits(), wide ? 24 : 16);
            decode(decoder);
            EXPECT_TRUE(decoder.Damage().empty());
        } else {
            CSndfileDecoder decoder;
            const auto container =
                name.ends_with(".w64") ? SndfileContainer::Wave64 : SndfileContainer::Aiff;
            ASSERT_TRUE(decoder.Open(Source(c.file), container)) << decoder.OpenFailure();
            EXPECT_EQ(decoder.channels, c.channels);
            EXPECT_EQ(decoder.sampleRate, c.rate);
            total = decoder.totalSamples;
            EXPECT_EQ(decoder.outBits, wide ? 24 : 16);
            decode(decoder);
        }
        EXPECT_EQ(total * static_cast<uint64_t>(c.channels), expected.size());
        ExpectChunkContract(decoded, total);
        EXPECT_EQ(decoded.interleaved, std::vector<int32_t>(expected.begin(), expected.end()));
    }
}

TEST(SourceDecoders, Rf64DataIsReadThroughItsDs64Chunk) {
    CWavReader reader;
    ASSERT_TRUE(reader.Open(Source("stereo16_rf64.wav"))) << reader.OpenFailure();
    EXPECT_TRUE(reader.rf64);
    EXPECT_TRUE(reader.lengthStated);
    EXPECT_EQ(reader.dataSize, 17640u);
    EXPECT_EQ(reader.totalSamples, 4410u);
    ASSERT_TRUE(reader.PrepareRead());
    EXPECT_EQ(test::DrainReader(reader).samples, test::ReadSamples16(Source("stereo16.s16")));
}

// A 32-bit float AIFF-C file is delivered as the very floats ffmpeg decodes from it.
TEST(SourceDecoders, FloatAiffCMatchesFfmpeg) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    CSndfileDecoder decoder;
    ASSERT_TRUE(decoder.Open(Source("float32.aifc"), SndfileContainer::Aiff));
    EXPECT_EQ(decoder.encoding, "32-bit float");
    EXPECT_TRUE(decoder.outFloating);
    const auto decoded = DecodeAll<float>(decoder, 1);
    const auto theirs = test::RunCommand("ffmpeg -nostdin -v error -i " +
                                         test::ShellQuote(Source("float32.aifc")) + " -f f32le -");
    ASSERT_EQ(decoded.interleaved.size() * 4, theirs.out.size());
    EXPECT_EQ(std::memcmp(decoded.interleaved.data(), theirs.out.data(), theirs.out.size()), 0);
}

// Opus always decodes at 48 kHz, to the length ffmpeg finds (pre-skip and end trimming applied),
// and the header's output gain is applied: -6 dB halves the level.
TEST(SourceDecoders, OpusLengthAndOutputGain) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    const struct {
        const char* file;
        int channels;
    } cases[] = {{"mono_24k.opus", 1}, {"tagged_96k.opus", 2}, {"gain_minus6db.opus", 2}};
    std::vector<int16_t> plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        COpusDecoder decoder;
        ASSERT_TRUE(decoder.Open(Source(c.file))) << decoder.OpenFailure();
        EXPECT_EQ(decoder.channels, c.channels);
        EXPECT_EQ(decoder.inputSampleRate, 44100);
        EXPECT_GT(decoder.preSkip, 0);
        EXPECT_GT(decoder.averageBitRate, 0);
        const DecodedStream decoded = DecodeAll(decoder, c.channels);
        ExpectChunkContract(decoded, decoder.totalSamples);
        EXPECT_EQ(decoder.totalSamples, 4800u);  // 0.1 s at 48 kHz
        EXPECT_EQ(decoded.interleaved.size(), Ffmpeg(Source(c.file)).size());
        if (std::string(c.file) == "tagged_96k.opus") plain = decoded.interleaved;
        if (std::string(c.file) == "gain_minus6db.opus") {
            EXPECT_EQ(decoder.outputGain, -6 * 256);
            double sumPlain = 0, sumQuiet = 0;
            for (std::size_t i = 0; i < plain.size(); ++i) {
                sumPlain += std::abs(plain[i]);
                sumQuiet += std::abs(decoded.interleaved[i]);
            }
            EXPECT_NEAR(sumQuiet / sumPlain, std::pow(10.0, -6.0 / 20), 0.01);
        }
    }
}

// Wider streams give their front pair, or the mix when asked; the 5.1 FLAC file against ffmpeg's
// decoding of the same channels (FLAC is lossless, so exactly).
TEST(SourceDecoders, SurroundFlacGivesItsFrontPairOrTheMix) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    CFlacDecoder fronts;
    ASSERT_TRUE(fronts.Open(Source("surround51.flac")));
    EXPECT_EQ(fronts.channels, 6);
    EXPECT_EQ(fronts.outChannels(), 2);
    EXPECT_EQ(DecodeAll(fronts, 2).interleaved,
              Ffmpeg(Source("surround51.flac"), "-af 'pan=stereo|c0=FL|c1=FR'"));

    CFlacDecoder mixed;
    mixed.SetDownmix(true);
    ASSERT_TRUE(mixed.Open(Source("surround51.flac")));
    const std::vector<int16_t> ours = DecodeAll(mixed, 2).interleaved;
    const std::vector<int16_t> theirs = Ffmpeg(Source("surround51.flac"), "-ac 2");
    ASSERT_EQ(ours.size(), theirs.size());
    int largest = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        largest = std::max(largest, std::abs(ours[i] - theirs[i]));
    }
    EXPECT_LE(largest, 1);
}

// Damage is told, not hidden: a wrong MD5 signature, and a frame that fails its CRC.
TEST(SourceDecoders, FlacDamageIsNamed) {
    test::ScopedFolder folder;
    // STREAMINFO follows "fLaC" and its 4-byte block header; its last 16 bytes are the MD5.
    const std::string wrongMd5 = Damaged(folder, "mono24_48000.flac",
                                         [](std::vector<uint8_t>& bytes) { bytes[8 + 18] ^= 1; });
    CFlacDecoder md5;
    ASSERT_TRUE(md5.Open(wrongMd5));
    auto decoded = DecodeAll<int32_t>(md5, 1);
    for (int32_t& sample : decoded.interleaved) sample >>= 8;
    const std::vector<int16_t> top = test::ReadSamples16(Source("mono24.s16"));
    EXPECT_EQ(decoded.interleaved, std::vector<int32_t>(top.begin(), top.end()));
    EXPECT_EQ(EnglishText(md5.Damage()),
              "damaged FLAC audio: the decoded audio does not match the file's MD5 signature");

    const std::string badFrame = Damaged(folder, "mono24_48000.flac", [](std::vector<uint8_t>& b) {
        b[b.size() - 100] ^= 0x55;  // inside the last frame
    });
    CFlacDecoder crc;
    ASSERT_TRUE(crc.Open(badFrame));
    const auto partial = DecodeAll<int32_t>(crc, 1);
    EXPECT_TRUE(partial.lastResult);
    const std::string damage = EnglishText(crc.Damage());
    EXPECT_NE(damage.find(" damaged frame"), std::string::npos) << damage;
    EXPECT_NE(damage.find("MD5"), std::string::npos) << damage;
}

TEST(SourceDecoders, RefusalsSayWhatTheFileIsNot) {
    const std::string wav = Source("stereo16_rf64.wav");
    CFlacDecoder flac;
    EXPECT_FALSE(flac.Open(wav));
    EXPECT_EQ(EnglishText(flac.OpenFailure()), "not a FLAC file");
    EXPECT_FALSE(flac.Open(Source("vorbis_in_ogg.oga")));
    EXPECT_EQ(EnglishText(flac.OpenFailure()),
              "not a FLAC file: the Ogg stream holds no FLAC audio");
    COpusDecoder opus;
    EXPECT_FALSE(opus.Open(Source("flac_in_ogg.oga")));
    EXPECT_EQ(EnglishText(opus.OpenFailure()), "not an Opus file");
    CSndfileDecoder sndfile;
    EXPECT_FALSE(sndfile.Open(Source("stereo16.w64"), SndfileContainer::Aiff));
    EXPECT_EQ(EnglishText(sndfile.OpenFailure()), "not an AIFF file");
    EXPECT_FALSE(sndfile.Open(Source("stereo16.aiff"), SndfileContainer::Wave64));
    EXPECT_EQ(EnglishText(sndfile.OpenFailure()), "not a Wave64 file");
    EXPECT_FALSE(sndfile.Open(Source("missing.aiff"), SndfileContainer::Aiff));
    EXPECT_EQ(EnglishText(sndfile.OpenFailure()).rfind("cannot open the file: ", 0), 0u)
        << sndfile.OpenFailure();
}

// The codec inside an Ogg file, from its first pages.
TEST(OggContent, FirstPacketNamesTheCodec) {
    // One beginning-of-stream page holding one packet.
    auto page = [](const std::string& packet, uint8_t flags = 0x02) {
        std::string bytes = "OggS";
        bytes += '\0';
        bytes += static_cast<char>(flags);
        bytes += std::string(20, '\0');  // granule, serial, sequence, CRC
        bytes += '\1';
        bytes += static_cast<char>(packet.size());
        return bytes + packet;
    };
    auto of = [](const std::string& bytes) {
        return OggContentOfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    using namespace std::string_literals;
    EXPECT_EQ(of(page("\x01vorbis"s + std::string(23, 'x'))), OggContent::Vorbis);
    EXPECT_EQ(of(page("OpusHead\x01\x02"s)), OggContent::Opus);
    EXPECT_EQ(of(page("\x7f"
                      "FLAC\x01\x00"s)),
              OggContent::Flac);
    EXPECT_EQ(of(page("Speex   1.2"s)), OggContent::Speex);
    EXPECT_EQ(of(page("\x80theora"s)), OggContent::Other);
    // A Skeleton stream first: the next beginning page names the audio.
    EXPECT_EQ(of(page("fishead\0xyz"s) + page("OpusHead\x01\x02"s)), OggContent::Opus);
    // Not a beginning page, not Ogg, or cut inside the header.
    EXPECT_EQ(of(page("OpusHead"s, 0x00)), OggContent::NotOgg);
    EXPECT_EQ(of("RIFF....WAVE"), OggContent::NotOgg);
    EXPECT_EQ(of(page("OpusHead"s).substr(0, 20)), OggContent::NotOgg);
    EXPECT_EQ(OggContentOf(Source("opus_in_ogg.oga")), OggContent::Opus);
    EXPECT_EQ(OggContentOf(Source("flac_in_ogg.oga")), OggContent::Flac);
    EXPECT_EQ(OggContentOf(Source("vorbis_in_ogg.oga")), OggContent::Vorbis);
}

}  // namespace
}  // namespace sonalto
