/*
 * Gives a job a descriptor that can be rewound and read again. A regular file is used directly;
 * other input is copied to a temporary file first. The constructor settles this once, leaving
 * either a usable fd_ or a message in error_.
 */
#include "cups/job_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/temp_file.h"

namespace folio::cups {

JobFile::JobFile(const std::string& path) {
  int input = 0;
  if (!path.empty()) {
    input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (input < 0) {
      error_ = "no se puede abrir " + path + ": " + platform::errnoTextUtf8(errno);
      return;
    }
    // Standard input is never marked as owned, so it stays open.
    ownsFd_ = true;
  }
  struct stat info;
  if (::fstat(input, &info) == 0 && S_ISREG(info.st_mode)) {
    fd_ = input;
    return;
  }
  spoolPipe(input);
  if (ownsFd_) ::close(input);
  // Ownership moves from the input to the copy's descriptor, if it opened.
  ownsFd_ = fd_ >= 0;
}

JobFile::~JobFile() {
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void JobFile::spoolPipe(int input) {
  const std::string folder = platform::tempFolder();
  auto copied = platform::copyIntoExclusiveFile(input, folder, "folioprn-job", ".tmp");
  if (copied.path.empty()) {
    error_ = (copied.created ? "no se pudo leer el trabajo: "
                             : "no se puede crear el archivo temporal en " + folder + ": ") +
             std::string(platform::errnoTextUtf8(copied.error));
    return;
  }
  // Stored before reopening, so the destructor removes the copy even when open fails.
  tempPath_ = copied.path;
  fd_ = ::open(tempPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) error_ = "no se puede leer " + tempPath_ + ": " + platform::errnoTextUtf8(errno);
}

std::string JobFile::head(size_t length) const {
  std::string bytes(length, '\0');
  // pread leaves the file offset where it was.
  ssize_t n = ::pread(fd_, bytes.data(), length, 0);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

bool JobFile::empty() const {
  struct stat info;
  return ::fstat(fd_, &info) == 0 && info.st_size == 0;
}

}  // namespace folio::cups
