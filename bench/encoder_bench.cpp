// Encoding five minutes of 44100 Hz stereo through COggEncoder and CMp3Encoder, next to the
// same work done by loops that call libvorbis/libogg and LAME directly. The counters give the
// allocations per chunk of each loop (the libraries' own included), so the two can be compared.
#include <benchmark/benchmark.h>
#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "codecs/encoders/mp3_encoder.h"
#include "codecs/encoders/ogg_encoder.h"

namespace sonalto::bench {
namespace {

constexpr int32_t kRate = 44100;
// With kRate this makes 44100 * 300 = 13,230,000 samples per channel in each pass, which is
// exactly 30 rounds of the ten-second signal.
constexpr int32_t kSeconds = 300;
constexpr int32_t kChunk = 1024;  // what the OGG decoder delivers for stereo
constexpr int32_t kMp3Chunk = 1152;

// Ten seconds of two tones with a little noise, played 30 times over.
struct Signal {
    // Each channel holds 441,000 samples. Ten seconds is a whole number of cycles of both tones
    // (4400 and 6600), so they run on without a jump when playback wraps to the start.
    Signal() : left(kRate * 10), right(kRate * 10) {
        // A fixed seed gives every benchmark and every run the same noise, so figures can be
        // compared. Both channels draw from the one generator in turn, so their noise differs;
        // peaks stay near 8300, far from the 16-bit limits.
        std::mt19937 noise(1);
        std::uniform_int_distribution<int> jitter(-300, 300);
        for (std::size_t i = 0; i < left.size(); ++i) {
            const double t = double(i) / kRate;
            left[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * t) + jitter(noise));
            right[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 660 * t) + jitter(noise));
        }
    }
    std::vector<int16_t> left, right;
};

// Built on the first call and shared afterwards. Each benchmark calls this before its loop,
// otherwise the first one to run would have the signal's construction in its time and its two
// vectors in its allocation count.
const Signal& TestSignal() {
    static const Signal signal;
    return signal;
}

// Calls encode(left, right, count) for five minutes of audio in chunks of `chunk` samples.
template <typename Encode>
int64_t FeedFiveMinutes(int32_t chunk, Encode&& encode) {
    const Signal& s = TestSignal();
    const auto loopLength = static_cast<int32_t>(s.left.size());
    int64_t chunks = 0;
    for (int64_t done = 0; done < int64_t(kRate) * kSeconds;) {
        const int32_t offset = static_cast<int32_t>(done % loopLength);
        // The chunk is cut short at the end of the signal so that encode never reads past the
        // vectors. With 1024 samples, a round is 430 full chunks and one of 680, so 431 * 30 =
        // 12,930 calls; with 1152 it is 382 full and one of 936, so 11,490.
        const int32_t count = std::min(chunk, loopLength - offset);
        encode(s.left.data() + offset, s.right.data() + offset, count);
        done += count;
        ++chunks;
    }
    return chunks;
}

// The counters are assigned, not summed, so after several passes they show the last one. Callers
// take the allocation difference as an argument, before the counter map is touched here.
void ReportPerChunk(benchmark::State& state, uint64_t allocations, int64_t chunks) {
    state.counters["allocs_per_chunk"] = double(allocations) / double(chunks);
    state.counters["chunks"] = double(chunks);
}

void OggEncoderFiveMinutes(benchmark::State& state) {
    TestSignal();
    for (auto _ : state) {
        COggEncoder encoder;
        encoder.Open("/dev/null");
        encoder.Setup(kRate, 2, 128000);
        encoder.AddComments(TagTexts{.title = "Title", .artist = "Artist", .track = "1"});
        encoder.WriteHeaders();
        // Counting starts after the setup and the headers, so the figure covers the chunk loop
        // alone. The time is wider: it takes in the whole body, from construction to Close.
        const uint64_t before = AllocationCount();
        const int64_t chunks =
            FeedFiveMinutes(kChunk, [&](auto* l, auto* r, int32_t n) { encoder.Encode(l, r, n); });
        ReportPerChunk(state, AllocationCount() - before, chunks);
        encoder.Encode(nullptr, nullptr, 0);
        encoder.Close();
    }
}

void WritePage(std::FILE* out, const ogg_page& page) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
}

// Moves whatever the analysis has ready through to the file: blocks become packets, packets become
// pages. Too little input for a block simply ends the outer loop, and a partly filled page stays
// in the stream for a later call. After the end of input is signalled, the last packet carries the
// end mark and its page comes out even if not full.
void DrainVorbis(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                 std::FILE* out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because the bitrate layer hands them out through
        // vorbis_bitrate_flushpacket below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) WritePage(out, page);
        }
    }
}

// The library calls alone, as in the libvorbis example encoder.
void LibVorbisDirectFiveMinutes(benchmark::State& state) {
    TestSignal();
    for (auto _ : state) {
        std::FILE* out = std::fopen("/dev/null", "wb");
        vorbis_info info;
        vorbis_comment comment;
        vorbis_dsp_state dsp;
        vorbis_block block;
        ogg_stream_state stream;
        vorbis_info_init(&info);
        vorbis_encode_setup_managed(&info, 2, kRate, -1, 128000, -1);
        // A null argument switches bitrate management off, leaving a variable-rate mode chosen
        // from the nominal 128000. It has to come before vorbis_encode_setup_init, which fixes the
        // settings.
        vorbis_encode_ctl(&info, OV_ECTL_RATEMANAGE2_SET, nullptr);
        vorbis_encode_setup_init(&info);
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "TITLE", "Title");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
        ogg_packet header, commentHeader, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codebooks);
        // Flushing forces out pages that are not full, so the three headers are written now and
        // audio starts on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

        const uint64_t before = AllocationCount();
        const int64_t chunks =
            FeedFiveMinutes(kChunk, [&](const int16_t* l, const int16_t* r, int32_t n) {
                // The buffer is asked for again for every chunk, since the library may move its
                // storage between calls.
                float** buffer = vorbis_analysis_buffer(&dsp, n);
                for (int32_t i = 0; i < n; ++i) {
                    // Vorbis takes floats around the range -1 to 1: -32768 becomes -1.0 and 8000
                    // about 0.244.
                    buffer[0][i] = l[i] / 32768.0f;
                    buffer[1][i] = r[i] / 32768.0f;
                }
                vorbis_analysis_wrote(&dsp, n);
                DrainVorbis(dsp, block, stream, out);
            });
        ReportPerChunk(state, AllocationCount() - before, chunks);
        // Zero samples marks the end of input; the drain after it writes the remaining audio. Both
        // come after the report and so stay out of the allocation figure.
        vorbis_analysis_wrote(&dsp, 0);
        DrainVorbis(dsp, block, stream, out);
        ogg_stream_clear(&stream);
        // The block and the analysis state go before the vorbis_info they were set up from, which
        // is cleared last.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        std::fclose(out);
    }
}

void Mp3EncoderFiveMinutes(benchmark::State& state) {
    TestSignal();
    for (auto _ : state) {
        CMp3Encoder encoder;
        encoder.Open("/dev/null");
        encoder.SetInputSampleRate(kRate);
        encoder.SetChannels(2);
        encoder.SetOutputSampleRate(kRate);
        encoder.SetBitRate(128);
        encoder.Start();
        const uint64_t before = AllocationCount();
        const int64_t chunks = FeedFiveMinutes(
            kMp3Chunk, [&](auto* l, auto* r, int32_t n) { encoder.Encode(l, r, n); });
        ReportPerChunk(state, AllocationCount() - before, chunks);
        encoder.Close();
    }
}

void LameDirectFiveMinutes(benchmark::State& state) {
    TestSignal();
    // Allocated once, outside the counted part. LAME's worst case of 1.25 * n + 7200 bytes is 8640
    // for 1152 samples, so 16384 is enough for each call.
    std::vector<unsigned char> output(16384);
    for (auto _ : state) {
        std::FILE* out = std::fopen("/dev/null", "wb");
        lame_t lame = lame_init();
        lame_set_in_samplerate(lame, kRate);
        lame_set_num_channels(lame, 2);
        lame_set_out_samplerate(lame, kRate);
        lame_set_brate(lame, 128);
        lame_set_bWriteVbrTag(lame, 0);
        lame_set_VBR(lame, vbr_off);
        lame_init_params(lame);
        const uint64_t before = AllocationCount();
        const int64_t chunks =
            FeedFiveMinutes(kMp3Chunk, [&](const int16_t* l, const int16_t* r, int32_t n) {
                // Zero means LAME is still holding the samples for a later frame, and negative
                // values are error codes; only a positive result is a number of bytes to write.
                const int bytes =
                    lame_encode_buffer(lame, l, r, n, output.data(), int(output.size()));
                if (bytes > 0) std::fwrite(output.data(), 1, static_cast<std::size_t>(bytes), out);
            });
        ReportPerChunk(state, AllocationCount() - before, chunks);
        // Gets out the frames LAME still holds, after the count is taken but within the measured
        // time.
        const int bytes = lame_encode_flush(lame, output.data(), int(output.size()));
        if (bytes > 0) std::fwrite(output.data(), 1, static_cast<std::size_t>(bytes), out);
        lame_close(lame);
        std::fclose(out);
    }
}

// The fixed count keeps the library from choosing its own number of passes, so all four benchmarks
// do the same amount of work.
BENCHMARK(OggEncoderFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibVorbisDirectFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Mp3EncoderFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LameDirectFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sonalto::bench
