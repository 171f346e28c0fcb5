#pragma once

#include <memory>

#include "base/format_code.h"
#include "convert/pcm_source.h"

namespace sonalto {

// Makes the source of one format, as MakeSource describes: each wraps its format's decoder in
// the one PcmSource shape, one file per decoder in this folder.
using SourceMaker = std::unique_ptr<PcmSource> (*)(SourceOptions options);

std::unique_ptr<PcmSource> MakeOggSource(SourceOptions options);
std::unique_ptr<PcmSource> MakeMp3Source(SourceOptions options);
std::unique_ptr<PcmSource> MakeWavSource(SourceOptions options);
std::unique_ptr<PcmSource> MakeFlacSource(SourceOptions options);
std::unique_ptr<PcmSource> MakeOpusSource(SourceOptions options);
std::unique_ptr<PcmSource> MakeAiffSource(SourceOptions options);
std::unique_ptr<PcmSource> MakeW64Source(SourceOptions options);

// The source maker of a format; null for a format without a decoder.
SourceMaker FindSourceMaker(FormatCode sourceFormat);

}  // namespace sonalto
