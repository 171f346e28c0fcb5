#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonalto {

// One folder or file name made from text a tag supplied, safe to create on this file system:
// no '/' or NUL (each becomes '_', as does every control character), no "." or "..", no
// spaces around it, and cut to `maxBytes` bytes at a UTF-8 boundary. With `portable`, also safe
// on the file systems people copy music to (FAT, exFAT, NTFS): Unicode in NFC, none of
// \ : * ? " < > | (each becomes '_'), no trailing dot, and none of the names those systems
// reserve (CON, NUL, COM1, LPT1, ... with any extension), which get a '_' after them. Empty
// when nothing of `text` is left.
std::string SafeNamePart(std::string_view text, bool portable, std::size_t maxBytes = 255);

}  // namespace sonalto
