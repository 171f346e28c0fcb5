#pragma once

#include <string>

#include "base/product_addresses.h"
#include "convert/file_result.h"

namespace sonalto {

// The "Status" of a row while its file converts.
inline constexpr const char* kConvertingStatus = "Converting...";

// The "Status" of a row once its file is done: the target's file name, or why there is none.
std::string StatusText(const FileResult& result);

}  // namespace sonalto
