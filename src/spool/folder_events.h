#pragma once
// The spool folder's change notifications (inotify), so that the spooler sleeps until something
// arrives instead of looking every few milliseconds. A folder on a file system that does not
// report other machines' writes (NFS, CIFS/SMB, FUSE, told by statfs) is not trusted to notify:
// the watcher polls it.
#include <string>

namespace folio::spool {

class FolderEvents {
 public:
  FolderEvents();
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // Watches `folder` (again when it is another one, or came back after it went); whether its
  // changes are notified. A missing folder, or one on a remote file system, is not.
  bool watch(const std::string& folder);

  // Readable when a change is queued; -1 without notifications at all.
  int fd() const { return fd_; }

  // Drops what is queued, noting whether the watch was lost (the folder removed or moved).
  void drain();

 private:
  int fd_ = -1;
  int watch_ = -1;
  bool lost_ = false;
  bool notified_ = false;
  std::string folder_;
};

// Whether the file system holding `folder` tells of every write to it (a local one), by its
// statfs type.
bool notifiesEveryWrite(const std::string& folder);

}  // namespace folio::spool
