#pragma once
// The spool folder as the watcher sees it on each pass.
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace folio::spool {

// One state of one file: which file it is (device, inode) and what a writer changes (size,
// modification and change times). Two passes that see the same stamp saw a file at rest.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  friend bool operator==(const FileStamp& a, const FileStamp& b);
};

FileStamp stampOf(const struct stat& info);

struct SpoolEntry {
  std::string name;  // as the file system holds it, without the folder
  FileStamp stamp;
};

struct SpoolListing {
  std::vector<SpoolEntry> entries;
  int error = 0;  // errno when the folder could not be read; ENOENT when it is not there
};

// The ordinary files of folder, in the order the watcher takes them: by their upper-cased
// names, as a Windows listing comes, whatever order the file system keeps. Sub-folders, links,
// devices, pipes and hidden (dot) files are not listed.
SpoolListing listSpoolFolder(const std::string& folder);

// A name ending in ".INI" in any letter case: the settings of the programs that share the
// folder, which stay there and are never printed.
bool isIniFile(std::string_view name);

}  // namespace folio::spool
