#pragma once

#include <string>

#include "convert/file_result.h"

namespace sonalto {

// Home page of the sibling product that converts between WAV and MP3, named in the skip text.
inline constexpr const char* kCorvantaHomePage = "https://www.quillmere.com/corvanta/";

// The "Status" of a row while its file converts.
inline constexpr const char* kConvertingStatus = "Converting...";

// The "Status" of a row once its file is done: the target's file name, or why there is none.
std::string StatusText(const FileResult& result);

// What the row's tooltip says of a result: the reason of a failure, then each warning, one a
// line; empty when there is nothing to say.
std::string ReasonText(const FileResult& result);

}  // namespace sonalto
