#include "platform/own_files.h"

#include <unistd.h>

#include <array>

namespace folio::platform {

std::string programFolder() {
  std::array<char, 4096> buffer;
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) == buffer.size()) return {};
  std::string folder(buffer.data(), static_cast<size_t>(length));
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  folder.resize(slash + 1);
  return folder;
}

std::string ownFile(std::string_view name) {
  const std::string program = programFolder();
  if (program.empty()) return {};
  // The desktop program is an own file itself: its folder is the own files' one.
  if (program.ends_with("/" FOLIOPRN_OWN_FILES_DIR "/")) return program + std::string(name);
  return program + FOLIOPRN_OWN_FILES_FROM_BINDIR + "/" + std::string(name);
}

}  // namespace folio::platform
