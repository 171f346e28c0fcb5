#pragma once

#include <optional>
#include <string>

#include "base/format_code.h"
#include "cli/cli_args.h"
#include "settings/app_settings.h"

namespace sonalto::cli {

// Which tag options were given so far, so that "--tag none" and "--title x" together are
// refused rather than one silently winning.
struct PlainTagChoice {
    std::optional<std::string> tagOption;  // "--tag keep" or "--tag none", as given
    std::optional<std::string> fixedPart;  // the first of --title, --artist, ...
};

// Applies one plain option to the fields of `targetFormat`:
//   --bitrate KBPS   bit rate (OGG and MP3), Auto and quality mode off
//   --quality Q      quality mode: OGG -1 to 10, MP3 V0 to V9 (or 0 to 9), Auto off
//   --rate HZ        sample rate, Auto off
//   --channels 1|2   channel count (MP3: mono, or joint stereo unless stereo is set), Auto off
//   --bits 8|16      WAV sample width, Auto off
//   --level PERCENT  the level change, turned on
//   --tag keep|none  the source's tags, or none (OGG and MP3)
//   --title, --artist, --album, --year, --genre, --comment, --track   the fixed tag, written
//                    instead of the source's; --title also stops taking the title from the
//                    file name, --track N marks the track as present (0: no track)
// Each value is checked like the stored field; false with `error` naming the option and the
// values allowed.
bool ApplyPlainOption(AppSettings& settings, FormatCode targetFormat, const SettingWord& word,
                      PlainTagChoice& tagChoice, std::string& error);

}  // namespace sonalto::cli
