/*
 * Moves a report block by block from standard input to a temporary file: wait, read, cut at the
 * first NUL, check the bound, write. copyReport works on bare descriptors and tells why it
 * stopped; the constructor turns that into a path or an error text. The file stays only when the
 * copy is complete and its close succeeds, and then until the destructor removes it.
 */
#include "app/stdin_report.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ansi_text.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/temp_file.h"

namespace folio::app {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
// How long a wait for input goes before `goOn` is asked again: it bounds the time a signal
// that came just before the wait began takes to be seen.
constexpr int kPollMs = 200;

constexpr const char* kLimitSetting = "FOLIOPRN_STDIN_LIMIT";

// write() may take only part of the data, so the rest is offered again until none is left. On
// false, errno holds the reason; a size of 0 succeeds without a call.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the error text.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Whether there is something to read (or the input's end, or an error, which read() tells);
// false when `goOn` says to stop.
bool waitForInput(int input, const std::function<bool()>& goOn) {
  pollfd wanted{input, POLLIN, 0};
  for (;;) {
    // Asked before every poll, so an input that always has data can be stopped too, between
    // blocks.
    if (!goOn()) return false;
    const int ready = ::poll(&wanted, 1, kPollMs);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // a descriptor poll cannot watch: just read
  }
}

std::string limitText(std::uint64_t limit) { return std::to_string(limit) + " bytes"; }

}  // namespace

std::uint64_t stdinLimit() {
  const char* value = std::getenv(kLimitSetting);
  // An empty value counts as unset and draws no message.
  if (!value || !*value) return kDefaultStdinLimit;
  std::uint64_t limit = 0;
  const char* end = value + std::strlen(value);
  const auto [stop, error] = std::from_chars(value, end, limit);
  // The number must fill the whole value: "5000" is taken, while "5k", "0", "-1" and a number too
  // big for 64 bits fall to the default.
  if (error == std::errc() && stop == end && limit > 0) return limit;
  platform::diagnostic(std::string(kLimitSetting) + "=" + value +
                       " no es un número de bytes; se toman "_ansi + limitText(kDefaultStdinLimit));
  return kDefaultStdinLimit;
}

ReportCopy copyReport(int input, int output, std::uint64_t limit,
                      const std::function<bool()>& goOn) {
  ReportCopy copy;
  std::unique_ptr<char[]> block(new char[kBlock]);
  for (;;) {
    if (!waitForInput(input, goOn)) {
      copy.stop = CopyStop::Ended;
      return copy;
    }
    const ssize_t n = ::read(input, block.get(), kBlock);
    // A signal, or a non-blocking input with nothing ready, goes back to the wait, where goOn is
    // asked again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return {CopyStop::ReadFailed, copy.bytes, errno};
    if (n == 0) return copy;
    const auto got = static_cast<std::size_t>(n);
    const auto* nul = static_cast<const char*>(std::memchr(block.get(), '\0', got));
    // A NUL at offset 0 gives 0 bytes to write: an empty report still counts as complete.
    const std::size_t wanted = nul ? static_cast<std::size_t>(nul - block.get()) : got;
    // copy.bytes never passes limit, so the subtraction cannot wrap. With a limit of 100, a first
    // block of 100 bytes passes; one of 150 is refused before any of it is written.
    if (wanted > limit - copy.bytes) return {CopyStop::TooLarge, copy.bytes, 0};
    if (!writeAll(output, block.get(), wanted)) return {CopyStop::WriteFailed, copy.bytes, errno};
    copy.bytes += wanted;
    if (nul) return copy;
  }
}

StdinReport::StdinReport(const std::function<bool()>& goOn) {
  const std::string folder = platform::tempFolder();
  // What a run killed outright left: nobody holds those copies any more.
  platform::removeAbandonedFiles(folder, kStdinPrefix, kStdinSuffix);
  auto file = platform::createOwnedFile(folder, kStdinPrefix, kStdinSuffix);
  if (!file) {
    error_ = "no se pudo crear el archivo temporal del informe en " + folder + ": " +
             platform::errnoText(errno);
    return;
  }
  platform::Fd output(file->fd);
  const std::uint64_t limit = stdinLimit();
  const ReportCopy copy = copyReport(STDIN_FILENO, output.get(), limit, goOn);
  // Closed here rather than by the destructor, because a write error may be told only at close.
  const int closeError = ::close(output.release()) == 0 ? 0 : errno;
  switch (copy.stop) {
    case CopyStop::Complete:
      // The one way out that sets path_ and keeps the lock; every other case falls through to the
      // unlink below.
      if (closeError == 0) {
        path_ = std::move(file->path);
        lock_ = std::move(file->lock);
        return;
      }
      error_ = "no se pudo escribir el archivo temporal del informe " + file->path + ": " +
               platform::errnoText(closeError);
      break;
    case CopyStop::Ended:
      ended_ = true;
      error_ = "lectura del informe de la entrada estándar interrumpida"_ansi;
      break;
    case CopyStop::TooLarge:
      error_ = "el informe de la entrada estándar pasa de "_ansi + limitText(limit) + " (" +
               kLimitSetting + ")";
      break;
    case CopyStop::ReadFailed:
      error_ = "no se pudo leer el informe de la entrada estándar: "_ansi +
               std::string(platform::errnoText(copy.error));
      break;
    case CopyStop::WriteFailed:
      error_ = "no se pudo escribir el archivo temporal del informe " + file->path + ": " +
               platform::errnoText(copy.error);
      break;
  }
  ::unlink(file->path.c_str());
}

StdinReport::~StdinReport() {
  // Runs before lock_ is destroyed, so the name goes while the copy is still locked.
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace folio::app
