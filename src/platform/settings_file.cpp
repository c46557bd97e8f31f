#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/errno_text.h"
#include "platform/fd.h"

namespace folio::platform {
namespace {

// Why a file of this kind is no settings file; empty for a plain file.
std::string refusedKind(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "es una carpeta";
  if (S_ISFIFO(mode)) return "es una tubería (FIFO), no un archivo"_ansi;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "es un dispositivo, no un archivo";
  return "no es un archivo normal";
}

std::string tooLarge() { return "pasa de " + std::to_string(kSettingsFileLimit / 1024) + " KiB"; }

}  // namespace

Result<std::string> readSettingsFile(const std::string& hostPath) {
  const std::string name = utf8ToAnsi(hostPath);
  // Non-blocking, so that opening a FIFO without a writer returns at once and is refused below.
  Fd fd(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return fail(name + ": " + errnoText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail(name + ": " + errnoText(errno));
  if (std::string kind = refusedKind(info.st_mode); !kind.empty()) return fail(name + " " + kind);
  if (static_cast<std::size_t>(info.st_size) > kSettingsFileLimit)
    return fail(name + " " + tooLarge());

  // The file may still grow while it is read: the limit holds for what is read, too.
  std::string content;
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(name + ": " + errnoText(errno));
    if (got == 0) return content;
    content.append(block, static_cast<std::size_t>(got));
    if (content.size() > kSettingsFileLimit) return fail(name + " " + tooLarge());
  }
}

}  // namespace folio::platform
