#pragma once
// The bytes of one print job as a file the program can read from its start: the file CUPS
// names, or standard input, which is first copied whole into an exclusively created temporary
// file when it cannot be read twice (a pipe).
#include <string>

namespace folio::cups {

class JobFile {
 public:
  // path empty: standard input.
  explicit JobFile(const std::string& path);
  ~JobFile();
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

  // -1 when the job could not be opened or copied; error() says why.
  int fd() const { return fd_; }
  const std::string& error() const { return error_; }

  // The first bytes, for telling what the job is; fewer when the job is shorter.
  std::string head(size_t length) const;
  bool empty() const;

 private:
  void spoolPipe(int input);

  int fd_ = -1;
  bool ownsFd_ = false;
  std::string tempPath_;  // removed with the object
  std::string error_;
};

}  // namespace folio::cups
