#pragma once
// The one reader of the small files a user or a DOS program leaves for the program to read
// (the mail settings, the logo definition, the desktop's folder settings). Such a file is never
// large; anything that is not a plain file of modest size is refused before a byte is read, so
// that a pipe nobody writes to, a device such as /dev/zero or a folder can neither hang the job
// nor fill the memory.
#include <cstddef>
#include <string>

#include "platform/result.h"

namespace folio::platform {

constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// The whole content of the file at `hostPath` (links followed: what counts is what they name).
// Fails, with the reason in the program's words, on a missing or unreadable file, a folder, a
// FIFO, a socket or a device, and a file over kSettingsFileLimit bytes.
Result<std::string> readSettingsFile(const std::string& hostPath);

}  // namespace folio::platform
