#include "spool/spool_folder.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <compare>
#include <memory>

namespace folio::spool {
namespace {

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

unsigned char upper(char c) {
  return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

// Upper-cased names first, so that "a.txt" and "B.TXT" come in the order a DOS user expects;
// names that differ only in case then by their bytes, so the order never depends on the listing.
bool listedBefore(const SpoolEntry& a, const SpoolEntry& b) {
  auto order = std::lexicographical_compare_three_way(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
      [](char x, char y) { return upper(x) <=> upper(y); });
  if (order != 0) return order < 0;
  return a.name < b.name;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

FileStamp stampOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

SpoolListing listSpoolFolder(const std::string& folder) {
  SpoolListing found;
  std::unique_ptr<DIR, DirCloser> listing(::opendir(folder.c_str()));
  if (!listing) {
    found.error = errno;
    return found;
  }
  std::vector<SpoolEntry>& entries = found.entries;
  const int folderFd = ::dirfd(listing.get());
  while (const dirent* entry = ::readdir(listing.get())) {
    if (entry->d_name[0] == '.') continue;
    struct stat info;
    // A file removed since readdir named it is simply not there.
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    entries.push_back({entry->d_name, stampOf(info)});
  }
  std::sort(entries.begin(), entries.end(), listedBefore);
  return found;
}

bool isIniFile(std::string_view name) {
  constexpr std::string_view kIni = ".INI";
  if (name.size() < kIni.size()) return false;
  std::string_view tail = name.substr(name.size() - kIni.size());
  return std::equal(tail.begin(), tail.end(), kIni.begin(),
                    [](char c, char ini) { return upper(c) == static_cast<unsigned char>(ini); });
}

}  // namespace folio::spool
