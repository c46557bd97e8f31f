#include "platform/temp_file.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

namespace folio::platform {
namespace {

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

std::optional<ExclusiveFile> createExclusiveFile(const std::string& dir, std::string_view prefix,
                                                 std::string_view suffix, unsigned maxNumber) {
  std::string stem = dir.empty() || dir.ends_with('/') ? dir : dir + "/";
  stem += prefix;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = stem + std::to_string(randomNumber(maxNumber));
    path += suffix;
    // O_EXCL fails on any existing entry, a symlink included, so nothing planted is followed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return ExclusiveFile{std::move(path), fd};
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace folio::platform
