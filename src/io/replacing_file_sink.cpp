#include "io/replacing_file_sink.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errno_text.h"
#include "platform/temp_file.h"

namespace folio::io {
namespace {

// The name a file in the making has while it has one: hidden, and saying whose it is.
constexpr std::string_view kPrefix = ".folioprn-";
constexpr std::string_view kSuffix = ".tmp";
constexpr unsigned kNumbers = 999999999;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry for the file reaches the disk too, not only the file's bytes.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Placement runPlacement;

// The n-th name a unique document tries: `name.ext`, then `name (2).ext`, `name (3).ext` ...
std::string numberedName(const std::string& path, unsigned n) {
  if (n == 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= base) dot = path.size();
  return path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
}

// Gives `from` the name `to` unless `to` exists, in one step. A file system without
// RENAME_NOREPLACE gets link and unlink, which is as atomic for the name.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Enough for every job of a busy queue under one title; past it the folder is full of them.
constexpr unsigned kMostNumbers = 100000;

}  // namespace

void setPlacement(Placement placement) { runPlacement = placement; }
Placement placement() { return runPlacement; }

ReplacingFileSink::ReplacingFileSink(const std::string& path)
    : path_(path), mode_(runPlacement.mode), unique_(runPlacement.unique) {
  open();
}

ReplacingFileSink::~ReplacingFileSink() { discard(); }

void ReplacingFileSink::open() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return failWith(EISDIR);
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) ||
        S_ISSOCK(info.st_mode))
      return openInPlace();
    // A document written again keeps the permissions its owner gave it; a link is not the
    // document, and what replaces it gets those of a new file.
    if (S_ISREG(info.st_mode) && !unique_ && mode_ == 0) mode_ = info.st_mode & 07777;
  }
  const std::string folder = folderOf(path_);
  Made made = openUnnamed(folder);
  if (made == Made::Unsupported) made = openNamed(folder);
  if (made == Made::Failed) return;
  if (mode_ != 0) ::fchmod(fd_, mode_);
  const int writing = ::dup(fd_);
  if (writing < 0) return failWith(errno);
  file_.emplace(writing, path_);
}

void ReplacingFileSink::openInPlace() {
  inPlace_ = true;
  file_.emplace(path_);
}

// A file without a name until it is complete: a killed job leaves nothing behind at all. Its
// name comes through /proc; without /proc, or on a file system without O_TMPFILE, the file is
// made under a hidden name of its own instead.
ReplacingFileSink::Made ReplacingFileSink::openUnnamed(const std::string& folder) {
  if (::access("/proc/self/fd", X_OK) != 0) return Made::Unsupported;
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    unnamed_ = true;
    return Made::Opened;
  }
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Made::Unsupported;
  failWith(errno);
  return Made::Failed;
}

ReplacingFileSink::Made ReplacingFileSink::openNamed(const std::string& folder) {
  auto created = platform::createExclusiveFile(folder, kPrefix, kSuffix, kNumbers, 0666);
  if (!created) {
    failWith(errno);
    return Made::Failed;
  }
  fd_ = created->fd;
  temporary_ = std::move(created->path);
  return Made::Opened;
}

void ReplacingFileSink::write(std::string_view bytes) {
  if (file_) file_->write(bytes);
}

Status ReplacingFileSink::finish() {
  // Never opened (status_ says why), or finished already.
  if (!file_) return status_ ? Status(fail("")) : status_;
  const Status written = file_->finish();
  if (inPlace_ || !written) {
    if (!written && status_) status_ = written;
    if (!inPlace_) discard();
    file_.reset();
    return written;
  }
  file_.reset();
  if (::fdatasync(fd_) != 0 || !putInPlace()) {
    failWith(errno);
    discard();
    return status_;
  }
  ::close(fd_);
  fd_ = -1;
  syncFolder(folderOf(path_));
  return {};
}

// rename() replaces whatever has the name, a symlink included, in one step: a reader sees the
// old document or the new one, never part of either.
bool ReplacingFileSink::putInPlace() {
  if (unique_) return takeUniqueName();
  if (unnamed_) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    auto linked = platform::claimFreshName(
        folderOf(path_), kPrefix, kSuffix, kNumbers, [&](const std::string& name) {
          return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    if (!linked) return false;
    temporary_ = std::move(*linked);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
  temporary_.clear();
  return true;
}

// Each name is taken by one call that fails when the name exists, so of two jobs at once each
// gets a name of its own and neither replaces the other's document, nor anything else there.
bool ReplacingFileSink::takeUniqueName() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (unsigned n = 1; n <= kMostNumbers; ++n) {
    const std::string name = numberedName(path_, n);
    const bool taken =
        unnamed_ ? ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                 : renameNoReplace(temporary_, name);
    if (taken) {
      path_ = name;
      temporary_.clear();
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

void ReplacingFileSink::discard() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Status ReplacingFileSink::status() const {
  if (!status_) return status_;
  return file_ ? file_->status() : Status();
}

void ReplacingFileSink::failWith(int error) {
  if (status_) status_ = fail(platform::errnoText(error));
}

}  // namespace folio::io
