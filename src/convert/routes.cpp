#include "convert/routes.h"

#include "base/format_code.h"
#include "convert/chunk_loop.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/pipelined_sink.h"
#include "convert/target_format.h"
#include "convert/temp_target.h"

namespace sonalto {

namespace {

bool Deliverable(const AudioFormat& pcm) {
    return (pcm.channels == 1 || pcm.channels == 2) && pcm.sampleRate > 0 &&
           (pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16);
}

}  // namespace

// Open the source, write the target into a temporary file beside it, pump the chunks, and move
// the finished file onto the target path. Any failure or a cancel leaves the target path as it
// was and removes the temporary file.
bool ConvertFile(FormatCode sourceFormat, FormatCode targetFormat, const AppSettings& settings,
                 const std::string& sourcePath, const std::string& targetPath,
                 FileMonitor& monitor) {
    const std::unique_ptr<PcmSource> source = MakeSource(sourceFormat);
    if (!source || !source->Open(sourcePath) || !Deliverable(source->Format())) return false;

    // Declared before the sink, so the sink closes its file before the file is removed.
    TempTarget temp;
    if (!temp.Create(targetPath)) return false;
    const SinkSource about{source->Format(), sourceFormat, sourcePath, source->Tags()};
    std::unique_ptr<PcmSink> sink = OpenSink(targetFormat, settings, about, temp.path());
    if (!sink || !Deliverable(sink->Format())) return false;
    if (monitor.spareCore()) sink = std::make_unique<PipelinedSink>(std::move(sink));

    if (!PumpChunks(*source, *sink, LevelFactor(settings, targetFormat), monitor)) return false;
    if (!sink->Finish()) return false;
    return temp.Commit(sourcePath, settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE);
}

bool ConvertOggToWav(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_WAV, settings, sourcePath, targetPath, monitor);
}

bool ConvertWavToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_WAV, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertMp3ToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_MP3, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertOggToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_OGG, settings, sourcePath, targetPath, monitor);
}

bool ConvertOggToMp3(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor) {
    return ConvertFile(FORMAT_OGG, FORMAT_MP3, settings, sourcePath, targetPath, monitor);
}

const RouteTable& DefaultRoutes() {
    static const RouteTable table = [] {
        constexpr FormatCode kFormats[] = {FORMAT_OGG, FORMAT_WAV, FORMAT_MP3};
        RouteTable routes;
        for (FormatCode target : kFormats) {
            for (FormatCode source : kFormats) {
                routes.routes[*FormatIndex(target)][*FormatIndex(source)] =
                    [source, target](const AppSettings& settings, const std::string& sourcePath,
                                     const std::string& targetPath, FileMonitor& monitor) {
                        return ConvertFile(source, target, settings, sourcePath, targetPath,
                                           monitor);
                    };
            }
        }
        return routes;
    }();
    return table;
}

}  // namespace sonalto
