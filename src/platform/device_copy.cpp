#include "platform/device_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/errno_text.h"
#include "platform/fd.h"

namespace folio::platform {
namespace {

constexpr std::size_t kCopyBlock = 65536;
// How long one wait on the device lasts before keepWaiting is asked again.
constexpr int kWaitStepMs = 50;

using Stage = DeviceCopyResult::Stage;

// The target is opened without blocking, so that a FIFO without a reader (ENXIO) is waited for
// in steps instead of inside open(), where no signal would end the wait.
DeviceCopyResult openTarget(const std::string& target, int flags, bool fifo,
                            const KeepWaiting& keepWaiting, int& fd) {
  for (;;) {
    fd = ::open(target.c_str(), flags | O_NONBLOCK, 0666);
    if (fd >= 0) return {};
    if (errno == EINTR) continue;
    if (!(fifo && errno == ENXIO)) return {Stage::Device, errno};
    if (!keepWaiting()) return {Stage::Interrupted, EINTR};
    ::poll(nullptr, 0, kWaitStepMs);
  }
}

// Waits until the device takes bytes again; false once keepWaiting says to stop.
bool waitForRoom(int target, const KeepWaiting& keepWaiting) {
  for (;;) {
    pollfd ready{target, POLLOUT, 0};
    if (::poll(&ready, 1, kWaitStepMs) > 0) return true;
    if (!keepWaiting()) return false;
  }
}

enum class Sent { Whole, Unsupported, Failed, Interrupted };

// The kernel copies the file itself where it can, so the bytes are not moved twice; errno
// tells why when it failed.
Sent sendWithKernel(int source, int target, const KeepWaiting& keepWaiting) {
  bool any = false;
  for (;;) {
    const ssize_t n = ::sendfile(target, source, nullptr, 1 << 30);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n == 0) return Sent::Whole;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      if (!waitForRoom(target, keepWaiting)) return Sent::Interrupted;
      continue;
    }
    return !any && (errno == EINVAL || errno == ENOSYS) ? Sent::Unsupported : Sent::Failed;
  }
}

DeviceCopyResult sendWhole(int source, int target, const KeepWaiting& keepWaiting) {
  switch (sendWithKernel(source, target, keepWaiting)) {
    case Sent::Whole: return {};
    case Sent::Failed: return {Stage::Write, errno};
    case Sent::Interrupted: return {Stage::Interrupted, EINTR};
    case Sent::Unsupported: break;  // a target sendfile cannot write to: through a buffer
  }
  return copyDescriptor(source, target, keepWaiting);
}

}  // namespace

DeviceCopyResult writeAll(int fd, std::string_view bytes, const KeepWaiting& keepWaiting) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!waitForRoom(fd, keepWaiting)) return {Stage::Interrupted, EINTR};
      continue;
    }
    if (n <= 0) return {Stage::Write, n == 0 ? EIO : errno};
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

DeviceCopyResult copyDescriptor(int source, int target, const KeepWaiting& keepWaiting) {
  std::unique_ptr<char[]> block(new char[kCopyBlock]);
  for (;;) {
    const ssize_t n = ::read(source, block.get(), kCopyBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Stage::Source, errno};
    if (n == 0) return {};
    auto written =
        writeAll(target, std::string_view(block.get(), static_cast<std::size_t>(n)), keepWaiting);
    if (written.stage != Stage::Done) return written;
  }
}

DeviceCopyResult copyToDevice(const std::string& file, const std::string& target,
                              const KeepWaiting& keepWaiting) {
  Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return {Stage::Source, errno};

  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  struct stat info {};
  bool fifo = false;
  if (::stat(target.c_str(), &info) != 0) {
    if (target.starts_with("/dev/")) return {Stage::Device, ENOENT};
    flags |= O_CREAT | O_TRUNC;
  } else if (S_ISREG(info.st_mode)) {
    flags |= O_TRUNC;
  } else {
    fifo = S_ISFIFO(info.st_mode);
  }
  int opened = -1;
  if (auto result = openTarget(target, flags, fifo, keepWaiting, opened);
      result.stage != Stage::Done)
    return result;
  Fd device(opened);

  DeviceCopyResult copied = sendWhole(source.get(), device.get(), keepWaiting);
  if (copied.stage != Stage::Done) return copied;
  // A file on a full or remote disk may report the failed write only at close.
  if (::close(device.release()) != 0) return {Stage::Write, errno};
  return {};
}

// Opened without blocking and checked afterwards, so that a FIFO put at the name meanwhile is
// neither waited for here nor written as a file.
Result<std::optional<int>> openPortFile(const std::string& target) {
  constexpr std::optional<int> kNotAFile;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 ? !S_ISREG(info.st_mode) : target.starts_with("/dev/"))
    return kNotAFile;
  Fd file(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0666));
  if (file.get() < 0) {
    if (errno == ENXIO) return kNotAFile;
    return fail(errnoText(errno));
  }
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return kNotAFile;
  return std::optional<int>(file.release());
}

}  // namespace folio::platform
