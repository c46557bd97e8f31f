#include "spool/writers.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>

namespace folio::spool {

Writers writersOf(int fd) {
  // A writer that opens the file while the lease is held makes the kernel signal the holder.
  // SIGURG is ignored unless handled, where the default SIGIO would end the program; the lease
  // is given up at once, so that writer waits no longer than these two calls.
  if (::fcntl(fd, F_SETSIG, SIGURG) != 0) return Writers::Unknown;
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0)
    return errno == EAGAIN ? Writers::Some : Writers::Unknown;
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  return Writers::None;
}

}  // namespace folio::spool
