#pragma once

#include <string>
#include <string_view>

namespace sonalto::cli {

// `text` as a JSON string literal, quotes included. Quotes, backslashes and control characters
// are escaped; valid UTF-8 passes through unchanged. File names on Linux are bytes, not text: each
// byte of an invalid UTF-8 sequence becomes the escape \udcXX (XX the byte, 80 to FF), the
// "surrogate escape" that Python's os.fsencode turns back into the original byte, so such a path
// stays exact for scripts that need it and readable as U+FFFD to strict readers.
std::string JsonQuoted(std::string_view text);

}  // namespace sonalto::cli
