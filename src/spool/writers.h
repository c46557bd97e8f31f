#pragma once
// Whether another process still has a file open for writing, where the system can tell cheaply:
// the kernel grants a read lease only on a file that nobody has open for writing. A lease is
// refused to a process that neither owns the file nor has CAP_LEASE, and some file systems
// (NFS, FUSE) do not offer it: then the answer is Unknown and only the file's stamps guard it.

namespace folio::spool {

enum class Writers { None, Some, Unknown };

// fd: the file opened read-only.
Writers writersOf(int fd);

}  // namespace folio::spool
