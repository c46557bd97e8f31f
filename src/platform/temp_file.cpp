#include "platform/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/device_copy.h"
#include "platform/folders.h"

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

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `fd`: a cleaner may have removed it between its
// creation and its lock.
bool stillNamed(const std::string& path, int fd) {
  struct stat named {
  }, opened{};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && sameFile(named, opened);
}

bool numberedName(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return false;
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<OwnedFile> createOwnedFile(const std::string& dir, std::string_view prefix,
                                         std::string_view suffix, unsigned maxNumber) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto created = createExclusiveFile(dir, prefix, suffix, maxNumber);
    if (!created) return std::nullopt;
    Fd writing(created->fd);
    Fd lock(::open(created->path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // A cleaner holds a lock only for an instant, so the wait for it is short. A cleaner of
    // another run that starts at the same moment may take the new file for an abandoned one
    // and remove it before it is locked: then the name is gone and another one is drawn.
    if (lock.get() >= 0 && ::flock(lock.get(), LOCK_EX) == 0 &&
        stillNamed(created->path, writing.get()))
      return OwnedFile{std::move(created->path), writing.release(), std::move(lock)};
    if (lock.get() < 0 && errno != ENOENT) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

void removeAbandonedFiles(const std::string& dir, std::string_view prefix,
                          std::string_view suffix) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!numberedName(entry->d_name, prefix, suffix)) continue;
    const std::string path = dir + "/" + entry->d_name;
    Fd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
      continue;
    // Whoever holds the file still uses it; one nobody holds has lost its owner.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (stillNamed(path, file.get())) ::unlink(path.c_str());
  }
  ::closedir(listing);
}

namespace {

constexpr std::string_view kFolderTemplate = "XXXXXX";  // mkdtemp's

// Opens a folder for its lock, never through a link.
Fd openFolder(const std::string& path) {
  return Fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

PrivateFolder::PrivateFolder(std::string_view prefix) {
  const std::string name = tempFolder() + "/" + std::string(prefix) + std::string(kFolderTemplate);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back('\0');
    if (!::mkdtemp(writable.data())) return;
    const std::string made = writable.data();
    // A cleaner of another run that starts at this moment may take the new folder for an
    // abandoned one and remove it before it is locked: then another is made.
    Fd lock = openFolder(made);
    if (lock.get() >= 0 && ::flock(lock.get(), LOCK_EX) == 0 && stillNamed(made, lock.get())) {
      path_ = made;
      lock_ = std::move(lock);
      return;
    }
    if (lock.get() < 0 && errno != ENOENT) return;
  }
  errno = EEXIST;
}

void removeAbandonedFolders(const std::string& dir, std::string_view prefix) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kFolderTemplate.size())
      continue;
    const std::string path = dir + "/" + entry->d_name;
    Fd folder = openFolder(path);
    struct stat info {};
    if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid())
      continue;
    // Whoever holds the folder still uses it; one nobody holds has lost its owner.
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(path, folder.get())) continue;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ::closedir(listing);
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
  const int failed = copyDescriptor(input, file->fd).error;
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
