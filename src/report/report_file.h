#pragma once
// The report file as the interpreter reads it: one byte at a time from a large buffer, so a
// report of any size is read in one pass with memory of one buffer.
#include <cstddef>
#include <memory>
#include <string>

namespace folio::report {

class ReportFile {
 public:
  // A file that cannot be opened reads as empty; opened() tells which.
  explicit ReportFile(const std::string& path);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  // Set when a read failed after the file was opened: the report was not read to its end.
  bool readFailed() const { return readFailed_; }
  int readError() const { return readError_; }

  // The next byte, or -1 at the end of the file or on a read failure.
  int next() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }

  void close();

 private:
  bool refill();

  static constexpr size_t kBufferSize = 1 << 16;
  int fd_ = -1;
  bool readFailed_ = false;
  int readError_ = 0;
  size_t pos_ = 0;
  size_t end_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace folio::report
