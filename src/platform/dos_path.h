#pragma once
// File names as DOS programs write them (C:\LOGOS\FIRM.DAT, \dtspool, LIST.TXT), turned into
// host paths. "\" becomes "/"; a drive letter X: maps to FOLIOPRN_DRIVE_X when that is set,
// else to the drive root; a leading "\" is the drive root, FOLIOPRN_ROOT (default "/").
// A name that begins with "/" is already a host path and keeps its root. Relative names stay
// relative to the current folder.
#include <string>
#include <string_view>

namespace folio::platform {

// The literal translation, without looking at the file system.
std::string hostPath(std::string_view dosName);

// hostPath, then, where that exact path does not exist, every component matched without
// regard to case, as DOS and Windows file systems do (the program upper-cases report, logo and
// image names). Components that match nothing are kept as written, so the result can name a
// file that is still to be created.
std::string resolvePath(std::string_view dosName);

// While one lives, a name in `folder` (a host path, as resolvePath gives it) that does not exist
// is taken as written instead of being looked for in any letter case: a burst run makes
// thousands of documents there under names of its own making, and a look through the folder
// for each would cost the square of their number.
class ExactNamesIn {
 public:
  explicit ExactNamesIn(std::string folder);
  ~ExactNamesIn();
  ExactNamesIn(const ExactNamesIn&) = delete;
  ExactNamesIn& operator=(const ExactNamesIn&) = delete;
};

// The drive root of FOLIOPRN_ROOT, default "/", without a trailing slash unless it is "/".
std::string driveRoot();

}  // namespace folio::platform
