#include "spool/folder_events.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace folio::spool {
namespace {

// Network and user-space file systems: a write from another machine, or one the daemon makes,
// reaches no inotify watch here.
constexpr std::array<unsigned long, 7> kRemoteTypes{
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x01021997,  // 9P
    0x5346414F,  // AFS
};

// What changes a report, its name or the folder itself.
constexpr unsigned kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO |
                             IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

bool notifiesEveryWrite(const std::string& folder) {
  struct statfs info;
  if (::statfs(folder.c_str(), &info) != 0) return false;
  const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
  return std::ranges::find(kRemoteTypes, type) == kRemoteTypes.end();
}

FolderEvents::FolderEvents() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderEvents::~FolderEvents() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderEvents::watch(const std::string& folder) {
  if (fd_ < 0) return false;
  if (folder == folder_ && watch_ >= 0 && !lost_) return notified_;
  if (watch_ >= 0) ::inotify_rm_watch(fd_, watch_);  // fails harmlessly once the kernel dropped it
  folder_ = folder;
  lost_ = false;
  watch_ = ::inotify_add_watch(fd_, folder.c_str(), kEvents);
  notified_ = watch_ >= 0 && notifiesEveryWrite(folder);
  return notified_;
}

void FolderEvents::drain() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // The folder went or moved away: watch whatever carries its name on the next pass.
      if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) lost_ = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace folio::spool
