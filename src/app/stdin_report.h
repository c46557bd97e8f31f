#pragma once
// A report from standard input ("-" as the report file): read whole into an exclusively
// created temporary file before the job starts, so that the interpreter reads it as any report
// file, and removed when the job is over (so /DEL has nothing of the caller's to delete).
#include <string>
#include <string_view>

namespace folio::app {

inline constexpr std::string_view kStdinReport = "-";

class StdinReport {
 public:
  StdinReport();  // reads standard input to its end
  ~StdinReport();
  StdinReport(const StdinReport&) = delete;
  StdinReport& operator=(const StdinReport&) = delete;

  // Empty when standard input could not be read whole or the file not written; error() says
  // why, in the program's Windows-1252.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

}  // namespace folio::app
