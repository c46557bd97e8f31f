#include "platform/temp_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/folders.h"

namespace folio::platform {
namespace {

bool writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// 0, or the errno of the read or write that failed.
int copyAll(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return 0;
    if (n < 0 || !writeAll(to, buffer, static_cast<size_t>(n))) return errno ? errno : EIO;
  }
}

// Enough that a crowded folder still yields a free name; finite, so that a range whose names
// are all taken ends in failure instead of a hang.
constexpr int kAttempts = 1000;

std::mt19937& generator() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

unsigned randomNumber(unsigned max) {
  return std::uniform_int_distribution<unsigned>(0, max)(generator());
}

std::optional<std::string> claimFreshName(const std::string& dir, std::string_view prefix,
                                          std::string_view suffix, unsigned maxNumber,
                                          const std::function<bool(const std::string&)>& claim) {
  std::string stem = dir.empty() || dir.ends_with('/') ? dir : dir + "/";
  stem += prefix;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = stem + std::to_string(randomNumber(maxNumber));
    path += suffix;
    if (claim(path)) return path;
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

std::optional<ExclusiveFile> createExclusiveFile(const std::string& dir, std::string_view prefix,
                                                 std::string_view suffix, unsigned maxNumber,
                                                 mode_t mode) {
  int fd = -1;
  // O_EXCL fails on any existing entry, a symlink included, so nothing planted is followed.
  auto path = claimFreshName(dir, prefix, suffix, maxNumber, [&](const std::string& name) {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd >= 0;
  });
  if (!path) return std::nullopt;
  return ExclusiveFile{std::move(*path), fd};
}

PrivateFolder::PrivateFolder() {
  std::string name = tempFolder() + "/folioprn-XXXXXX";
  std::vector<char> writable(name.begin(), name.end());
  writable.push_back('\0');
  if (::mkdtemp(writable.data())) path_ = writable.data();
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

CopiedInput copyIntoExclusiveFile(int input, const std::string& dir, std::string_view prefix,
                                  std::string_view suffix) {
  CopiedInput copied;
  auto file = createExclusiveFile(dir, prefix, suffix);
  if (!file) {
    copied.error = errno;
    return copied;
  }
  copied.created = true;
  const int failed = copyAll(input, file->fd);
  const int closeError = ::close(file->fd) == 0 ? 0 : errno;
  if (failed || closeError) {
    copied.error = failed ? failed : closeError;
    ::unlink(file->path.c_str());
    return copied;
  }
  copied.path = std::move(file->path);
  return copied;
}

}  // namespace folio::platform
