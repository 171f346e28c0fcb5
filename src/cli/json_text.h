#pragma once

#include <string>
#include <string_view>

namespace sonalto::cli {

// `text` as a JSON string literal, quotes included. Quotes, backslashes and control characters
// are escaped; valid UTF-8 passes through unchanged, and each byte that is not part of a valid
// UTF-8 sequence becomes U+FFFD (\ufffd), so that the output is valid UTF-8 for every reader.
std::string JsonQuoted(std::string_view text);

// One member for a path: "name": its text as JsonQuoted gives it; and, when the path is not
// valid UTF-8 (Linux file names are bytes), "<name>Base64": its exact bytes in base64, from
// which a script gets the name back.
std::string JsonPathMember(std::string_view name, std::string_view path);

}  // namespace sonalto::cli
