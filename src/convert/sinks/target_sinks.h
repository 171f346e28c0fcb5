#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/format_code.h"
#include "convert/pcm_sink.h"

namespace sonalto {

// Opens the sink of one target format, as OpenSink describes; one file per target in this
// folder.
using SinkOpener = std::unique_ptr<PcmSink> (*)(const AppSettings& settings,
                                                const SinkSource& source, int descriptor,
                                                Reason& failure);

std::unique_ptr<PcmSink> OpenOggSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure);
std::unique_ptr<PcmSink> OpenMp3Sink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure);
std::unique_ptr<PcmSink> OpenWavSink(const AppSettings& settings, const SinkSource& source,
                                     int descriptor, Reason& failure);
std::unique_ptr<PcmSink> OpenFlacSink(const AppSettings& settings, const SinkSource& source,
                                      int descriptor, Reason& failure);
std::unique_ptr<PcmSink> OpenOpusSink(const AppSettings& settings, const SinkSource& source,
                                      int descriptor, Reason& failure);

// The PCM the encoder of one target format takes from a source delivering `pcm`: what its sink's
// Format() will be, known before any file is opened.
using EncoderPcmChooser = AudioFormat (*)(const AppSettings& settings, const AudioFormat& pcm);

// The sink of a target format; null for a format without one.
SinkOpener FindSinkOpener(FormatCode targetFormat);
// The PCM its encoder takes; nothing for a format without a sink.
std::optional<AudioFormat> EncoderPcmOf(FormatCode targetFormat, const AppSettings& settings,
                                        const AudioFormat& pcm);

}  // namespace sonalto
