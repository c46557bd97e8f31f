#pragma once
// A report from standard input ("-" as the report file): read into an exclusively created
// temporary file before the job starts, so that the interpreter reads it as any report file,
// and removed when the job is over (so /DEL has nothing of the caller's to delete). Only the
// report is read: up to its end (its first NUL byte, where the interpreter stops) and at most
// FOLIOPRN_STDIN_LIMIT bytes. The copy is locked for as long as this run holds it, so that a
// run killed outright leaves a file the next stdin job recognises as abandoned and removes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/fd.h"
#include "platform/result.h"

namespace folio::app {

inline constexpr std::string_view kStdinReport = "-";
inline constexpr std::string_view kStdinPrefix = "folioprn-stdin";
inline constexpr std::string_view kStdinSuffix = ".txt";
inline constexpr std::uint64_t kDefaultStdinLimit = std::uint64_t(2) << 30;

// FOLIOPRN_STDIN_LIMIT in bytes, kDefaultStdinLimit when unset; a value that is not a whole
// number above 0 is said on stderr and the default taken.
std::uint64_t stdinLimit();

// Why a copy stopped short.
enum class CopyStop { Complete, Ended, TooLarge, ReadFailed, WriteFailed };

struct ReportCopy {
  CopyStop stop = CopyStop::Complete;
  std::uint64_t bytes = 0;  // copied
  int error = 0;            // errno of a failed read or write
};

// Copies `input` into `output` up to the report's end, the input's end or its first NUL byte
// (left out), whichever comes first; more than `limit` bytes before it is TooLarge. While
// the input has nothing to read, `goOn` is asked every fraction of a second (and after every
// signal): false ends the copy as Ended.
ReportCopy copyReport(int input, int output, std::uint64_t limit,
                      const std::function<bool()>& goOn);

class StdinReport {
 public:
  // Reads standard input; `goOn` as for copyReport.
  explicit StdinReport(const std::function<bool()>& goOn);
  ~StdinReport();
  StdinReport(const StdinReport&) = delete;
  StdinReport& operator=(const StdinReport&) = delete;

  // Empty when standard input could not be read to the report's end or the file not written
  // (the partial file is gone); error() says why, in the program's Windows-1252, and ended()
  // whether `goOn` ended it.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  bool ended() const { return ended_; }

 private:
  std::string path_;
  platform::Fd lock_;
  std::string error_;
  bool ended_ = false;
};

}  // namespace folio::app
