#include "convert/routes.h"

#include "convert/chunk_loop.h"
#include "convert/file_progress.h"
#include "base/file_queries.h"
#include "convert/pcm_sink.h"
#include "convert/pcm_source.h"
#include "convert/target_format.h"
#include "convert/temp_target.h"
#include "base/format_code.h"

namespace sonalto {

namespace {

bool Deliverable(const AudioFormat& pcm) {
    return (pcm.channels == 1 || pcm.channels == 2) && pcm.sampleRate > 0 &&
           (pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16);
}

// Every route: open the source, write the target into a temporary file beside it, pump the
// chunks, and move the finished file onto the target path. Any failure or a cancel leaves
// the target path as it was and removes the temporary file.
int RunRoute(FormatCode sourceFormat, FormatCode targetFormat, const AppSettings& settings,
             const std::string& sourcePath, const std::string& targetPath,
             IConvertProgress& progress) {
    const std::unique_ptr<PcmSource> source = MakeSource(sourceFormat);
    if (!source || !source->Open(sourcePath) || !Deliverable(source->Format())) return 0;

    // Declared before the sink, so the sink closes its file before the file is removed.
    TempTarget temp;
    if (!temp.Create(targetPath)) return 0;
    const SinkSource about{source->Format(), sourceFormat, sourcePath, source->Tags()};
    const std::unique_ptr<PcmSink> sink = OpenSink(targetFormat, settings, about, temp.path());
    if (!sink || !Deliverable(sink->Format())) return 0;

    FileProgress fileProgress(progress, FileNameOf(sourcePath), source->TotalSamples());
    if (!PumpChunks(*source, *sink, LevelFactor(settings, targetFormat), fileProgress, progress)) {
        return 0;
    }
    if (!sink->Finish()) return 0;
    if (!temp.Commit(sourcePath, settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE)) return 0;
    fileProgress.Complete();
    return 1;
}

}  // namespace

int ConvertOggToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_OGG, FORMAT_WAV, settings, sourcePath, targetPath, progress);
}

int ConvertWavToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_WAV, FORMAT_OGG, settings, sourcePath, targetPath, progress);
}

int ConvertMp3ToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_MP3, FORMAT_OGG, settings, sourcePath, targetPath, progress);
}

int ConvertOggToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_OGG, FORMAT_OGG, settings, sourcePath, targetPath, progress);
}

int ConvertOggToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_OGG, FORMAT_MP3, settings, sourcePath, targetPath, progress);
}

int ConvertWavToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_WAV, FORMAT_WAV, settings, sourcePath, targetPath, progress);
}

int ConvertMp3ToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_MP3, FORMAT_WAV, settings, sourcePath, targetPath, progress);
}

int ConvertWavToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_WAV, FORMAT_MP3, settings, sourcePath, targetPath, progress);
}

int ConvertMp3ToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress) {
    return RunRoute(FORMAT_MP3, FORMAT_MP3, settings, sourcePath, targetPath, progress);
}

const RouteTable& DefaultRoutes() {
    static const RouteTable routes{
        ConvertOggToOgg, ConvertWavToOgg, ConvertMp3ToOgg,  //
        ConvertOggToMp3, ConvertWavToMp3, ConvertMp3ToMp3,  //
        ConvertOggToWav, ConvertWavToWav, ConvertMp3ToWav,
    };
    return routes;
}

}  // namespace sonalto
