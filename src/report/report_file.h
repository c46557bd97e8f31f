#pragma once
// The report file as the interpreter reads it: one byte at a time from a large buffer, so a
// report of any size is read in one pass with memory of one buffer.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace folio::report {

class ReportFile {
 public:
  // A file that cannot be opened reads as empty; opened() tells which.
  explicit ReportFile(const std::string& path, size_t bufferSize = kDefaultBufferSize);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  // Set when a read failed after the file was opened: the report was not read to its end.
  bool readFailed() const { return readFailed_; }
  int readError() const { return readError_; }

  // The next bytes as read, at most one buffer; empty at the end of the file or on a read
  // failure.
  std::string_view nextChunk() {
    if (!refill()) return {};
    return {buffer_.get(), length_};
  }

  void close();

 private:
  bool refill();

  static constexpr size_t kDefaultBufferSize = 1 << 16;
  int fd_ = -1;
  bool readFailed_ = false;
  int readError_ = 0;
  size_t bufferSize_;
  size_t length_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace folio::report
