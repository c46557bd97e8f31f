/*
 * Writes a file through one buffer over a raw descriptor. Once fd_ is -1, by failure or finish(),
 * writes are dropped, and status_ keeps the first failure.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "io/sink.h"
#include "platform/errno_text.h"

namespace folio::io {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

FileSink::FileSink(const std::string& path) : path_(path) {
  adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

FileSink::FileSink(int fd, std::string path) : path_(std::move(path)) { adopt(fd); }

void FileSink::adopt(int fd) {
  fd_ = fd;
  if (fd_ < 0) {
    failWithErrno();
    return;
  }
  buffer_ = std::make_unique<char[]>(kBufferSize);
}

// Bytes still buffered are not written here; finish() has to come first.
FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

void FileSink::write(std::string_view bytes) {
  if (fd_ < 0) return;
  // With 65000 bytes held, 536 more fit; 600 are buffered after a flush, and 65536 or more bypass
  // the buffer.
  if (bytes.size() > kBufferSize - used_) {
    flush();
    if (bytes.size() >= kBufferSize) {
      writeThrough(bytes);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

Status FileSink::finish() {
  if (fd_ >= 0) {
    flush();
    // flush() may have failed and closed the file already. After a failed close, fd_ is cleared
    // first so that failWithErrno() does not close it twice.
    if (fd_ >= 0 && ::close(fd_) != 0) {
      fd_ = -1;
      failWithErrno();
    }
    fd_ = -1;
  }
  return status_;
}

void FileSink::flush() {
  std::size_t used = used_;
  used_ = 0;
  writeThrough({buffer_.get(), used});
}

void FileSink::writeThrough(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the message.
      if (written == 0) errno = EIO;
      failWithErrno();
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void FileSink::failWithErrno() {
  // Saved first, because close() may overwrite errno.
  int error = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (status_) status_ = fail(platform::errnoText(error));
}

}  // namespace folio::io
