#pragma once
// What a program started as a child of ours (the core program under the CUPS backend or the
// network printer) is given and what it says: its environment, its argument vectors and the
// lines of its output, kept to a bound so that a runaway child cannot fill a log or a job.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folio::platform {

// This process's environment with each NAME=value of `settings` in place of its own NAME.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings);

// The strings as a null-ended vector for exec and posix_spawn; they must outlive it.
std::vector<char*> pointersTo(std::vector<std::string>& strings);

// The output's lines, at most kMostLines of them; a last line without its end counts too.
class OutputLines {
 public:
  static constexpr std::size_t kMostLines = 200;

  explicit OutputLines(std::vector<std::string>& lines) : lines_(lines) {}
  ~OutputLines();  // keeps the last line, ended or not
  OutputLines(const OutputLines&) = delete;
  OutputLines& operator=(const OutputLines&) = delete;

  void add(std::string_view bytes);

 private:
  void keep(std::string line);

  std::vector<std::string>& lines_;
  std::string pending_;
};

}  // namespace folio::platform
