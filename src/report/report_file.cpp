/*
 * Reads a file through one descriptor, a buffer at a time; the view nextChunk returns holds only
 * until the next refill overwrites the buffer.
 */
#include "report/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace folio::report {

ReportFile::ReportFile(const std::string& path, size_t bufferSize)
    : bufferSize_(bufferSize ? bufferSize : 1), buffer_(std::make_unique<char[]>(bufferSize_)) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

ReportFile::~ReportFile() { close(); }

void ReportFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ReportFile::refill() {
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.get(), bufferSize_);
    if (got > 0) {
      length_ = static_cast<size_t>(got);
      return true;
    }
    if (got == 0) return false;
    // A signal interrupted the read before any byte arrived, so it is repeated and not recorded as
    // a failure.
    if (errno == EINTR) continue;
    readFailed_ = true;
    readError_ = errno;
    return false;
  }
}

}  // namespace folio::report
