/*
 * Assembles web and mail addresses as plain strings from the constants of its header. Subject and
 * body values go through EncodeMailtoValue, while search words only have their spaces replaced, so
 * callers must keep them to letters, digits and spaces.
 */
#include "base/product_addresses.h"

#include <cstring>

#include "base/version.h"

namespace sonalto {
namespace {

constexpr char kTellAFriendSubject[] = "Sonalto - very COOL application!!!";
constexpr char kTellAFriendBody[] = "Download from ";

// Scheme and host of an address: everything before the first '/' after "://".
std::string SchemeAndHost(const std::string& address) {
    const std::size_t hostStart = address.find("://");
    if (hostStart == std::string::npos) return address;
    // Searching three characters on skips the slashes of "://" itself. With no later '/', find
    // gives npos and substr keeps the whole address.
    return address.substr(0, address.find('/', hostStart + 3));
}

}  // namespace

std::string UpdateCheckAddress() {
    // The home page ends in '/', so appending the path to all of it would double the slash.
    return SchemeAndHost(kHomePage) + "/checkforupdates/?ver=" + kVersion +
           "&build=" + kBuildNumber;
}

std::string FeedbackAddress() {
    return std::string("mailto:") + kSupportAddress;
}

std::string TellAFriendAddress() {
    return "mailto:?subject=" + EncodeMailtoValue(kTellAFriendSubject) +
           "&body=" + EncodeMailtoValue(std::string(kTellAFriendBody) + kHomePage);
}

std::string WebSearchAddress(const std::string& words) {
    std::string query = words;
    for (char& c : query) {
        if (c == ' ') c = '+';
    }
    return std::string(kWebSearchEngine) + "/search?q=" + query;
}

std::string EncodeMailtoValue(const std::string& text) {
    // RFC 6068: a header value is unreserved characters, percent-encoded octets and these
    // delimiters; everything else, the space, '/', '?', '&' and '=' among them, is encoded.
    static constexpr char kKept[] = "-._~!$'()*+,;:@";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // The unsigned value keeps the table indexes below in range for bytes from 0x80 up: 0xC3
        // becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                  (byte >= '0' && byte <= '9');
        // strchr also matches the terminating null, so a zero byte has to be ruled out first to be
        // encoded as "%00".
        if (alphanumeric || (byte != 0 && std::strchr(kKept, c) != nullptr)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace sonalto
