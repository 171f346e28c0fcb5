#pragma once

#include <string>

namespace sonalto {

// The system's text for an error code (errno), as strerror gives it; safe on any thread.
std::string SystemMessage(int code);

// Why the file at `path` cannot be opened for reading ("No such file or directory",
// "Permission denied", ...), or an empty text when it can.
std::string OpenForReadingFailure(const std::string& path);

// The English of WriteFault (base/reason.h) for a failed write with the system's code `code`:
// "the disk is full" for a full device or an exhausted quota, otherwise "write error: " and the
// system's text. For the encoders' failure texts; a conversion reports WriteFault itself.
std::string WriteFailureReason(int code);

}  // namespace sonalto
