/*
 * Makes one folder or file name out of free text. SafeNamePart runs its steps in a fixed order:
 * compose, replace characters, trim, rename reserved names, then cut to length, so that each step
 * sees what the earlier ones changed. The portable mode adds the rules of FAT and NTFS to those
 * applied everywhere.
 */
#include "tags/portable_name.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "base/ascii_case.h"
#include "tags/tag_info.h"

namespace sonalto {
namespace {

struct FreeDeleter {
    void operator()(utf8proc_uint8_t* text) const { std::free(text); }
};

// Text in Unicode's composed form (NFC), as macOS, Windows and most tools write names; text that
// is not valid UTF-8 is left as it is.
std::string Composed(std::string_view text) {
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // utf8proc_map allocates its result with malloc; owning it before the length test frees it on
    // each way out.
    const std::unique_ptr<utf8proc_uint8_t, FreeDeleter> owned(composed);
    if (length < 0) return std::string(text);
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

bool ForbiddenOnWindows(char c) {
    constexpr std::string_view kForbidden = "\\:*?\"<>|";
    return kForbidden.find(c) != std::string_view::npos;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on FAT and NTFS, also with an extension.
bool ReservedOnWindows(std::string_view name) {
    // Only the part before the first dot counts: "con.tar.gz" is reserved, "com10" is not.
    const std::string_view base = name.substr(0, name.find('.'));
    constexpr std::array<std::string_view, 4> kDevices{"con", "prn", "aux", "nul"};
    for (const std::string_view device : kDevices) {
        if (EqualsIgnoringAsciiCase(base, device)) return true;
    }
    return base.size() == 4 &&
           (StartsWithIgnoringAsciiCase(base, "com") || StartsWithIgnoringAsciiCase(base, "lpt")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string_view Trimmed(std::string_view text, bool portable) {
    const auto trimmedAtEnd = [portable](char c) { return c == ' ' || (portable && c == '.'); };
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && trimmedAtEnd(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string SafeNamePart(std::string_view text, bool portable, std::size_t maxBytes) {
    std::string name = portable ? Composed(text) : std::string(text);
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || (portable && ForbiddenOnWindows(c))) {
            c = '_';
        }
    }
    // Trimming comes first so that " con " is seen as "con" by the test below.
    name = std::string(Trimmed(name, portable));
    if (name == "." || name == "..") name = "_";
    // "con.txt" becomes "con_.txt" and "nul" becomes "nul_". The added byte is why the length is
    // checked afterwards.
    if (portable && ReservedOnWindows(name))
        name.insert(std::min(name.find('.'), name.size()), "_");
    // A cut can leave a space or dot at the end, so the shortened name is trimmed again.
    if (name.size() > maxBytes) name = std::string(Trimmed(CutUtf8(name, maxBytes), portable));
    return name;
}

}  // namespace sonalto
