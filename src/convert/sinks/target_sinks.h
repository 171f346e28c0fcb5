#pragma once

#include <memory>
#include <string>

#include "base/format_code.h"
#include "convert/pcm_sink.h"

namespace sonalto {

// Opens the sink of one target format, as OpenSink describes; one file per target in this
// folder.
using SinkOpener = std::unique_ptr<PcmSink> (*)(const AppSettings& settings,
                                                const SinkSource& source, int descriptor,
                                                std::string& failure);

std::unique_ptr<PcmSink> OpenOggSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, std::string& failure);
std::unique_ptr<PcmSink> OpenMp3Sink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, std::string& failure);
std::unique_ptr<PcmSink> OpenWavSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, std::string& failure);
std::unique_ptr<PcmSink> OpenOpusSink(const AppSettings& settings, const SinkSource& source,
                                      int descriptor, std::string& failure);

// The sink of a target format; null for a format without one.
SinkOpener FindSinkOpener(FormatCode targetFormat);

}  // namespace sonalto
