#pragma once

#include <string>

#include "base/product_addresses.h"
#include "convert/file_result.h"

namespace sonalto {

// The "Status" of a row while its file converts.
inline constexpr const char* kConvertingStatus = "Converting...";

// "Corvanta (<its home page>)", the program a skipped WAV/MP3 pair's status names.
std::string SiblingProductText();

// The "Status" of a row once its file is done: the target's file name (with its loudness, when
// the batch measured it: "a.ogg (-14.2 LUFS)"), or why there is none.
std::string StatusText(const FileResult& result);

// What the row's tooltip says of a result: the reason of a failure, then each warning, one a
// line; empty when there is nothing to say.
std::string ReasonText(const FileResult& result);
// The same as codes: the reason, when there is one, then the warnings.
std::vector<Reason> ResultNotes(const FileResult& result);

}  // namespace sonalto
