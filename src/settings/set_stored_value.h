#pragma once

#include <string>
#include <string_view>

#include "settings/app_settings.h"

namespace sonalto {

// Sets one stored value from text, by its stored name ("MP3BitRate", "DestSpecifiedFolder")
// or, for the two tag records, by record and part ("ID3Tag.title", "OGGID3Tag.genre"); names
// are matched without regard to ASCII case. Integers are decimal 32-bit and must be a value the
// field takes (SettingRules); texts follow the limits of their field. Exactly the named field
// changes: setting a tag's title leaves useFileNameAsTitle as it was, setting its track leaves
// hasTrack as it was. On an unknown name or a value the field does not take, returns false with
// `error` naming it and the values allowed, and leaves `settings` unchanged: nothing is ever
// corrected into another value.
bool SetStoredValue(AppSettings& settings, std::string_view name, std::string_view value,
                    std::string* error);

}  // namespace sonalto
