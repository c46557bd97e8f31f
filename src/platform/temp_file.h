#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fd.h"

namespace folio::platform {

// A whole number drawn uniformly from 0 to max, both included.
unsigned randomNumber(unsigned max);

// Offers dir/<prefix><n><suffix>, n drawn from 0 to maxNumber, to `claim` until it takes one:
// claim returns true when it made the name its own, false with errno EEXIST when the name was
// taken (another is drawn), or false with any other errno to give up. The name taken, or
// nullopt (errno kept).
std::optional<std::string> claimFreshName(const std::string& dir, std::string_view prefix,
                                          std::string_view suffix, unsigned maxNumber,
                                          const std::function<bool(const std::string&)>& claim);

struct ExclusiveFile {
  std::string path;
  int fd = -1;  // open for writing; the caller closes it
};

// Creates dir/<prefix><n><suffix> with O_CREAT | O_EXCL | O_NOFOLLOW, n drawn from 0 to
// maxNumber, drawing again on a collision. Nothing is ever opened by a guessed name that
// another process could have placed first. nullopt (errno kept) when the folder refuses.
// `mode` is subject to the umask, as for any new file.
std::optional<ExclusiveFile> createExclusiveFile(const std::string& dir, std::string_view prefix,
                                                 std::string_view suffix,
                                                 unsigned maxNumber = 999998, mode_t mode = 0600);

struct OwnedFile {
  std::string path;
  int fd = -1;  // open for writing; the caller closes it
  Fd lock;      // while it is open the file is in use: removeAbandonedFiles leaves it alone
};

// Creates a file as createExclusiveFile does and marks it as in use for as long as `lock` is
// open (an flock on the file), so that a later start can tell the files of a run that died,
// which nobody holds any more, from those of a run that goes on.
std::optional<OwnedFile> createOwnedFile(const std::string& dir, std::string_view prefix,
                                         std::string_view suffix, unsigned maxNumber = 999998);

// Removes from `dir` the files named <prefix><digits><suffix> that belong to this user and that
// no process holds: what a run killed before it could remove them left behind.
void removeAbandonedFiles(const std::string& dir, std::string_view prefix, std::string_view suffix);

// A folder of the program's own in the temporary folder (mode 0700, <prefix> and six random
// characters), for files another program makes on our behalf; removed with everything in it
// when the object goes. It is locked (an flock on the folder) while the object lives, so that
// removeAbandonedFolders can tell the folder of a run that died from one in use.
class PrivateFolder {
 public:
  explicit PrivateFolder(std::string_view prefix = "folioprn-");
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Empty when the folder could not be made (errno kept).
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Fd lock_;
};

// Removes from `dir`, with everything in them, the folders a PrivateFolder of `prefix` made
// that belong to this user and that no process holds: what a run killed outright left.
void removeAbandonedFolders(const std::string& dir, std::string_view prefix);

// A stream read to its end into a new exclusive file, so that it can be read again from the
// start (a report or a print job that arrives through a pipe). On failure nothing is left.
struct CopiedInput {
  std::string path;      // empty when the copy failed
  bool created = false;  // the file was made: a failure came from reading or writing
  int error = 0;         // errno of the failure
};
CopiedInput copyIntoExclusiveFile(int input, const std::string& dir, std::string_view prefix,
                                  std::string_view suffix);

}  // namespace folio::platform
