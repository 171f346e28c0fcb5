#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace sonalto {
namespace {

using test::CliResult;
using test::RunCli;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

// The number after `label` in `text` ("Loudness:   -19.99 LUFS"); NaN when it is not there.
double NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return NAN;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

struct Figures {
    double loudness = NAN;
    double truePeak = NAN;  // dBTP
};

Figures Loudgain(const std::string& path) {
    const auto result = RunCommand("loudgain " + ShellQuote(path) + " 2>&1");
    // " Peak:     0.100105 (-19.99 dBTP)"
    const std::size_t peak = result.out.find(" Peak:");
    const std::size_t open = result.out.find('(', peak);
    return {NumberAfter(result.out, "Loudness:"),
            open == std::string::npos ? NAN : std::strtod(result.out.c_str() + open + 1, nullptr)};
}

Figures FfmpegEbur128(const std::string& path) {
    const auto result = RunCommand("ffmpeg -nostdin -hide_banner -i " + ShellQuote(path) +
                                   " -af ebur128=peak=true -f null - 2>&1");
    const std::size_t summary = result.out.rfind("Summary:");
    const std::string tail = summary == std::string::npos ? "" : result.out.substr(summary);
    return {NumberAfter(tail, " I:"), NumberAfter(tail, "Peak:")};
}

// The JSON line of one file, as name -> number text.
std::map<std::string, double> Fields(const std::string& line) {
    std::map<std::string, double> fields;
    std::size_t at = 0;
    while ((at = line.find("\": ", at)) != std::string::npos) {
        const std::size_t start = line.rfind('"', at - 1) + 1;
        fields[line.substr(start, at - start)] = std::strtod(line.c_str() + at + 3, nullptr);
        at += 3;
    }
    return fields;
}

std::vector<std::map<std::string, double>> Measure(const std::vector<std::string>& args,
                                                   const ScopedFolder& home) {
    std::vector<std::string> full{"loudness", "--json"};
    full.insert(full.end(), args.begin(), args.end());
    const CliResult result = RunCli(full, home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::map<std::string, double>> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) lines.push_back(Fields(line));
    return lines;
}

void Sox(const std::string& arguments) {
    ASSERT_EQ(RunCommand("sox -R -n " + arguments).exitCode, 0) << arguments;
}

// Sines at known levels, pink noise, plucked chords that come and go, mono, 44.1 and 96 kHz, a
// peak between the samples:
// the loudness command agrees with loudgain and with ffmpeg's ebur128 filter within 0.1 LU and
// 0.1 dB of true peak (ffmpeg prints one decimal, so its figures get half a tenth more), and
// its gain and peak are the ReplayGain 2.0 figures of what it measured.
TEST(CliLoudness, MeasuresAsTheUsualToolsDo) {
    for (const char* tool : {"sox", "loudgain", "ffmpeg"}) ASSERT_TRUE(test::RequireTool(tool));
    ScopedFolder dir;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"sine-20.wav", "-r 44100 -c 2 -b 16 F synth 5 sine 1000 gain -20"},
        {"sine-6.wav", "-r 44100 -c 2 -b 16 F synth 5 sine 440 gain -6"},
        {"mono-sine-12.wav", "-r 44100 -c 1 -b 16 F synth 5 sine 1000 gain -12"},
        {"pink.wav", "-r 44100 -c 2 -b 16 F synth 5 pinknoise gain -15"},
        {"pink96.wav", "-r 96000 -c 2 -b 16 F synth 5 pinknoise gain -10"},
        {"sine96-3.wav", "-r 96000 -c 2 -b 16 F synth 5 sine 997 gain -3"},
        // A quarter of the rate at 45 degrees: every sample 3 dB under the peak between them
        // (-3.0 dBTP). ffmpeg's interpolator says -2.4 here, libebur128's -2.87; the true peak is
        // held to loudgain's alone.
        {"inter-sample-peak.wav", "-r 44100 -c 2 -b 16 F synth 5 sine 11025 0 12.5 gain -3"},
        {"plucks.wav",
         "-r 44100 -c 2 -b 16 F synth 8 pluck 220 pluck 330 tremolo 3 60 gain -8 fade 0 8 2"},
    };
    for (const auto& [name, recipe] : files) {
        const std::string path = dir / name;
        std::string arguments = recipe;
        arguments.replace(arguments.find(" F "), 3, " " + ShellQuote(path) + " ");
        Sox(arguments);
        const auto ours = Measure({path}, dir);
        ASSERT_EQ(ours.size(), 1U) << name;
        const std::map<std::string, double>& m = ours[0];
        const Figures loudgain = Loudgain(path);
        const Figures ffmpeg = FfmpegEbur128(path);
        EXPECT_NEAR(m.at("loudness"), loudgain.loudness, 0.1) << name;
        EXPECT_NEAR(m.at("truePeak"), loudgain.truePeak, 0.1) << name;
        EXPECT_NEAR(m.at("loudness"), ffmpeg.loudness, 0.15) << name;
        if (name != "inter-sample-peak.wav") {
            EXPECT_NEAR(m.at("truePeak"), ffmpeg.truePeak, 0.15) << name;
        }
        EXPECT_NEAR(m.at("trackGain"), -18 - m.at("loudness"), 0.011) << name;
        EXPECT_NEAR(m.at("trackPeak"), std::pow(10, m.at("truePeak") / 20), 0.002) << name;
    }
}

// --album: one album gain for the files of one folder, from all their blocks together, another
// for the next folder; no file is written.
TEST(CliLoudness, AlbumIsTheFilesOfOneFolder) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ScopedFolder dir;
    const test::fs::path one = dir / "one";
    const test::fs::path two = dir / "two";
    test::fs::create_directories(one);
    test::fs::create_directories(two);
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(one / "a.wav") + " synth 4 sine 1000 gain -20");
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(one / "b.wav") + " synth 4 sine 1000 gain -10");
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(two / "c.wav") + " synth 4 sine 1000 gain -30");
    const auto lines = Measure({"--album", one / "a.wav", one / "b.wav", two / "c.wav"}, dir);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_NEAR(lines[0].at("trackGain"), 2.0, 0.05);
    EXPECT_NEAR(lines[1].at("trackGain"), -8.0, 0.05);
    // Equal lengths at -20 and -10 LUFS: the energy mean, 10 log10((0.01 + 0.1) / 2) = -12.6.
    EXPECT_NEAR(lines[0].at("albumGain"), -18 + 12.6, 0.05);
    EXPECT_EQ(lines[0].at("albumGain"), lines[1].at("albumGain"));
    EXPECT_NEAR(lines[0].at("albumPeak"), lines[1].at("trackPeak"), 1e-6);
    EXPECT_NEAR(lines[2].at("albumGain"), lines[2].at("trackGain"), 1e-6);
    EXPECT_EQ(test::FolderEntries(one), (std::vector<std::string>{"a.wav", "b.wav"}));

    const CliResult missing = RunCli({"loudness", dir / "none.wav"}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.wav"), std::string::npos) << missing.err;
}

// The ReplayGain fields of a target as mutagen reads them, by upper-case name.
std::map<std::string, std::string> GainFields(const ScopedFolder& dir, const std::string& path) {
    const std::string script = dir.Write("gains.py", R"(
import sys
import mutagen
import mutagen.mp3
f = mutagen.File(sys.argv[1])
tags = f.tags or {}
if hasattr(tags, "version"):
    items = [(frame.desc, frame.text[0]) for frame in tags.getall("TXXX")]
else:
    items = list(tags)
for key, value in items:
    if key.upper().startswith("REPLAYGAIN_"):
        print(key.upper() + "\t" + value)
# The LAME extension of an MP3 target's header frame: its gain and peak as mutagen reads them,
# and whether its CRC-16 (0x8005 reflected, over the frame up to itself) holds.
if isinstance(f, mutagen.mp3.MP3):
    print("LAME_TRACK_GAIN\t%s" % f.info.track_gain)
    print("LAME_TRACK_PEAK\t%s" % f.info.track_peak)
    print("LAME_ALBUM_GAIN\t%s" % f.info.album_gain)
    raw = open(sys.argv[1], "rb").read()
    start = 0
    if raw[:3] == b"ID3":
        s = raw[6:10]
        start = 10 + ((s[0] << 21) | (s[1] << 14) | (s[2] << 7) | s[3])
    frame = raw[start:start + 400]
    xing = max(frame.find(b"Info", 0, 64), frame.find(b"Xing", 0, 64))
    end = xing + 120 + 34
    crc = 0
    for byte in frame[:end]:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    print("LAME_CRC\t" + ("ok" if crc == int.from_bytes(frame[end:end + 2], "big") else "bad"))
)");
    const auto result = RunCommand(std::string(test::kSystemPython) + " " + ShellQuote(script) +
                                   " " + ShellQuote(path));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::map<std::string, std::string> fields;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
        const std::size_t tab = line.find('\t');
        fields[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return fields;
}

// --replaygain write --album-gains on two jobs: each OGG and MP3 target gets the gain and peak
// of its own samples and the album's, one album gain for both files (in an MP3 target's LAME
// header too), reading back as measured
// (the sources' figures: nothing changes the samples before the encoder here), and within
// 0.1 LU of what loudgain measures in the sine's target.
TEST(CliLoudness, WriteTagsTheMeasuredGains) {
    for (const char* tool : {"sox", "loudgain", "mutagen"}) ASSERT_TRUE(test::RequireTool(tool));
    ScopedFolder dir;
    const test::fs::path album = dir / "album";
    test::fs::create_directories(album);
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(album / "a.wav") + " synth 4 sine 1000 gain -20");
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(album / "b.wav") + " synth 4 pinknoise gain -15");
    const auto sources = Measure({"--album", album / "a.wav", album / "b.wav"}, dir);
    ASSERT_EQ(sources.size(), 2U);
    for (const char* format : {"ogg", "mp3"}) {
        const std::string out = dir / format;
        const CliResult run =
            RunCli({"convert", "--defaults", "--all-pairs", "--to", format, "--replaygain", "write",
                    "--album-gains", "-j", "2", "--out", out, album},
                   dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string target = out + "/" + (i == 0 ? "a." : "b.") + format;
            const auto fields = GainFields(dir, target);
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_TRACK_GAIN")), sources[i].at("trackGain"),
                        0.011)
                << target;
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_TRACK_PEAK")), sources[i].at("trackPeak"),
                        1e-6);
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_ALBUM_GAIN")), sources[i].at("albumGain"),
                        0.011);
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_ALBUM_PEAK")), sources[i].at("albumPeak"),
                        1e-6);
            EXPECT_EQ(fields.at("REPLAYGAIN_REFERENCE_LOUDNESS"), "-18.00 LUFS");
            if (std::string(format) == "mp3") {
                EXPECT_NEAR(std::stod(fields.at("LAME_TRACK_GAIN")), sources[i].at("trackGain"),
                            0.06);
                EXPECT_NEAR(std::stod(fields.at("LAME_ALBUM_GAIN")), sources[i].at("albumGain"),
                            0.06);
                EXPECT_EQ(fields.at("LAME_CRC"), "ok");
            }
        }
    }
    // LAME's encoding itself takes some 0.45 LU off this sine (the lame program's files measure
    // the same), so only the Vorbis target is held to the source's loudness.
    EXPECT_NEAR(-18 - Loudgain(dir / "ogg/a.ogg").loudness, sources[0].at("trackGain"), 0.1);
}

// --replaygain write alone measures each target in the pass that writes it: at a level of 50 %
// the fields describe the halved samples (gain up 6.02 dB, peak halved), in the Vorbis comments,
// in ID3v2.4 and 2.3 TXXX frames and in the LAME header (0.1 dB steps, its CRC set anew), and
// the targets verify against what was written. The status gives the target's loudness.
TEST(CliLoudness, WriteMeasuresEachTrackAsItIsWritten) {
    for (const char* tool : {"sox", "mutagen"}) ASSERT_TRUE(test::RequireTool(tool));
    ScopedFolder dir;
    const test::fs::path album = dir / "album";
    test::fs::create_directories(album);
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(album / "a.wav") + " synth 4 sine 1000 gain -20");
    Sox("-r 48000 -c 1 -b 16 " + ShellQuote(album / "b.wav") + " synth 4 pinknoise gain -15");
    const auto sources = Measure({album / "a.wav", album / "b.wav"}, dir);
    ASSERT_EQ(sources.size(), 2U);
    const double levelDb = 20 * std::log10(2.0);
    // A file alone has cores to spare: its meter and its encoder run on two threads.
    const struct {
        const char* format;
        const char* id3v2;
        bool alone;
    } cases[] = {{"ogg", "4", false},
                 {"mp3", "4", false},
                 {"mp3", "3", false},
                 {"ogg", "4", true},
                 {"mp3", "4", true}};
    for (const auto& c : cases) {
        const std::string out = dir / (std::string(c.format) + c.id3v2 + (c.alone ? "-alone" : ""));
        const std::string sourcesGiven = c.alone ? std::string(album / "a.wav") : album.string();
        std::vector<std::string> args{
            "convert", "--defaults", "--all-pairs", "--to",     c.format, "--replaygain",
            "write",   "--level",    "50",          "--verify", "-j",     c.alone ? "4" : "2",
            "--out",   out,          sourcesGiven};
        if (std::string(c.format) == "mp3") args.insert(args.begin() + 1, {"--id3v2", c.id3v2});
        const CliResult run = RunCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        // The status names each target with its loudness.
        EXPECT_NE(run.out.find(std::string("a.") + c.format + " (-26.0 LUFS)"), std::string::npos)
            << run.out;
        for (std::size_t i = 0; i < (c.alone ? 1U : 2U); ++i) {
            const std::string target = out + "/" + (i == 0 ? "a." : "b.") + c.format;
            const auto fields = GainFields(dir, target);
            const double gain = sources[i].at("trackGain") + levelDb;
            const double peak = sources[i].at("trackPeak") / 2;
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_TRACK_GAIN")), gain, 0.02) << target;
            EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_TRACK_PEAK")), peak, 1e-4) << target;
            EXPECT_EQ(fields.count("REPLAYGAIN_ALBUM_GAIN"), 0U) << target;
            if (std::string(c.format) == "mp3") {
                EXPECT_NEAR(std::stod(fields.at("LAME_TRACK_GAIN")), gain, 0.06) << target;
                EXPECT_NEAR(std::stod(fields.at("LAME_TRACK_PEAK")),
                            std::stod(fields.at("REPLAYGAIN_TRACK_PEAK")), 1e-6)
                    << target;
                EXPECT_EQ(fields.at("LAME_CRC"), "ok") << target;
            }
        }
    }
}

// Wide sources are measured at their own resolution: 24-bit, 32-bit and float files measure
// as loudgain measures them, with the loudness command and in the pass that writes an OGG
// target (whose encoder takes them as floats).
TEST(CliLoudness, WideSamplesMeasureAtTheirOwnResolution) {
    for (const char* tool : {"sox", "loudgain", "mutagen"}) ASSERT_TRUE(test::RequireTool(tool));
    ScopedFolder dir;
    Sox("-r 44100 -c 2 -b 24 " + ShellQuote(dir / "wide.wav") + " synth 4 pinknoise gain -15");
    for (const char* kind : {"-b 24", "-b 32", "-e floating-point -b 32"}) {
        const std::string wav = dir / "kind.wav";
        ASSERT_EQ(
            RunCommand("sox " + ShellQuote(dir / "wide.wav") + " " + kind + " " + ShellQuote(wav))
                .exitCode,
            0);
        const auto measured = Measure({wav}, dir);
        ASSERT_EQ(measured.size(), 1U) << kind;
        const Figures loudgain = Loudgain(wav);
        // loudgain prints two decimals.
        EXPECT_NEAR(measured[0].at("loudness"), loudgain.loudness, 0.011) << kind;
        EXPECT_NEAR(measured[0].at("truePeak"), loudgain.truePeak, 0.011) << kind;
        const std::string out = dir / "out";
        const CliResult run =
            RunCli({"convert", "--defaults", "--all-pairs", "--to", "ogg", "--replaygain", "write",
                    "--if-exists", "overwrite", "--out", out, wav},
                   dir.path());
        ASSERT_EQ(run.exitCode, 0) << kind << run.err << run.out;
        const auto fields = GainFields(dir, out + "/kind.ogg");
        ASSERT_EQ(fields.count("REPLAYGAIN_TRACK_GAIN"), 1U) << kind;
        EXPECT_NEAR(std::stod(fields.at("REPLAYGAIN_TRACK_GAIN")), measured[0].at("trackGain"),
                    0.011)
            << kind;
    }
}

// --normalize: the targets measure the loudness asked for within 0.2 LU, MP3 targets too; one
// that would pass the true-peak ceiling is held under it, and the warning says to what loudness.
TEST(CliLoudness, NormaliseReachesTheLoudnessUnderTheCeiling) {
    ASSERT_TRUE(test::RequireTool("sox"));
    ScopedFolder dir;
    Sox("-r 44100 -c 2 -b 16 " + ShellQuote(dir / "pink.wav") + " synth 4 pinknoise gain -10");
    Sox("-r 48000 -c 1 -b 16 " + ShellQuote(dir / "sine.wav") + " synth 4 sine 1000 gain -20");
    const struct {
        const char* source;
        const char* format;
        const char* lufs;
        const char* ceiling;
        double loudness;  // NaN: held back by the ceiling
    } cases[] = {
        {"pink", "wav", "-23", "-1", -23},
        {"sine", "ogg", "-16", "-1", -16},
        // LAME takes some tenths of a LU off at its usual bit rates: measured after it.
        {"pink", "mp3", "-14", "-1", -14},
        {"sine", "mp3", "-18", "-1", -18},
        {"pink", "wav", "-8", "-1.5", NAN},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string out = dir / std::to_string(++n);
        const CliResult run = RunCli({"convert", "--defaults", "--all-pairs", "--to", c.format,
                                      "--normalize", c.lufs, "--true-peak", c.ceiling, "--json",
                                      "--out", out, dir / (std::string(c.source) + ".wav")},
                                     dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        const auto target = Measure({out + "/" + c.source + "." + c.format}, dir);
        ASSERT_EQ(target.size(), 1U);
        if (std::isnan(c.loudness)) {
            EXPECT_NE(run.out.find("so that the true peak stays under -1.5 dBTP"),
                      std::string::npos)
                << run.out;
            EXPECT_NEAR(target[0].at("truePeak"), -1.5, 0.05);
            EXPECT_LT(target[0].at("loudness"), -8.5);
        } else {
            EXPECT_NEAR(target[0].at("loudness"), c.loudness, 0.2) << c.format;
            EXPECT_EQ(run.out.find("true peak"), std::string::npos) << run.out;
        }
    }
}

}  // namespace
}  // namespace sonalto
