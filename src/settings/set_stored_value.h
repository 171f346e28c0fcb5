#pragma once

#include <string>
#include <string_view>

#include "settings/app_settings.h"

namespace sonalto {

// Sets one stored value from text, by its stored name ("MP3BitRate", "DestSpecifiedFolder")
// or, for the two tag records, by record and part ("ID3Tag.title", "OGGID3Tag.genre").
// Integers are decimal 32-bit; texts follow the limits of their field. The load-time
// corrections apply afterwards, so the record holds what a load of the same value would give.
// Setting a tag's title also turns off taking the title from the file name, and setting its
// track marks the track as present, so the value set is the one written.
// On an unknown name or a bad value, returns false with `error` naming it, and leaves
// `settings` unchanged.
bool SetStoredValue(AppSettings& settings, std::string_view name, std::string_view value,
                    std::string* error);

}  // namespace sonalto
