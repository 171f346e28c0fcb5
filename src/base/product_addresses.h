#pragma once

#include <string>

namespace sonalto {

// The product's addresses on the web and by mail. They are placeholders under the reserved
// example.com domain until the product's own exist; everything that names them reads them here.
inline constexpr char kHomePage[] = "https://sonalto.example.com/";
inline constexpr char kSupportAddress[] = "support@sonalto.example.com";
// The sibling product that converts between WAV and MP3, named in the status of a skipped pair.
inline constexpr char kSiblingHomePage[] = "https://corvanta.example.com/";
// The MP3 encoder's own project, which the About box credits.
inline constexpr char kLameHomePage[] = "https://lame.sourceforge.io/";
// The web search engine (scheme and host) that a link to a search asks.
inline constexpr char kWebSearchEngine[] = "https://www.google.com";

// The home page's scheme and host with the version query of the update check.
std::string UpdateCheckAddress();
// A mail to support.
std::string FeedbackAddress();
// A mail with no recipient that recommends the product, as a valid mailto: address.
std::string TellAFriendAddress();

// The engine's "/search" address for the words (letters, digits and spaces; a space becomes '+').
std::string WebSearchAddress(const std::string& words);

// Percent-encodes text for a header value of a mailto: address: everything but the unreserved
// characters and the delimiters a header value may hold as they are.
std::string EncodeMailtoValue(const std::string& text);

}  // namespace sonalto
