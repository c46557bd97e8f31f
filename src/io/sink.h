#pragma once
// Byte sinks every writer writes into (PDF, RTF, CSV, BIFF, the DOS print file). A writer never
// sees a file name: the back-end hands it a file sink, tests a memory sink or one that fails on
// demand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace folio::io {

class Sink {
 public:
  virtual ~Sink() = default;

  // Takes the bytes. After a failure every further write is dropped.
  virtual void write(std::string_view bytes) = 0;

  // Pushes buffered bytes on and releases the destination. False when any write failed.
  virtual bool finish() = 0;

  // Why writing failed, in the system's words ("No space left on device"); empty while all is
  // well.
  virtual std::string failure() const = 0;
};

// Counts what passes through, so that the writer's cross-reference offsets are the true byte
// positions in the output.
class CountingSink final : public Sink {
 public:
  explicit CountingSink(Sink& next) : next_(next) {}
  void write(std::string_view bytes) override {
    count_ += bytes.size();
    next_.write(bytes);
  }
  bool finish() override { return next_.finish(); }
  std::string failure() const override { return next_.failure(); }
  std::uint64_t count() const { return count_; }

 private:
  Sink& next_;
  std::uint64_t count_ = 0;
};

// Passes bytes on until their total would exceed `limit`; from then on nothing more goes
// through and the output has failed with `why`, so a format with a size ceiling is never
// written past it.
class LimitedSink final : public Sink {
 public:
  LimitedSink(Sink& next, std::uint64_t limit, std::string why)
      : next_(next), left_(limit), why_(std::move(why)) {}
  void write(std::string_view bytes) override {
    if (over_) return;
    if (bytes.size() > left_) {
      over_ = true;
      return;
    }
    left_ -= bytes.size();
    next_.write(bytes);
  }
  bool finish() override { return next_.finish() && !over_; }
  std::string failure() const override { return over_ ? why_ : next_.failure(); }

 private:
  Sink& next_;
  std::uint64_t left_;
  std::string why_;
  bool over_ = false;
};

class MemorySink final : public Sink {
 public:
  void write(std::string_view bytes) override { data_.append(bytes); }
  bool finish() override { return true; }
  std::string failure() const override { return {}; }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

// A file written through one buffer. A file that cannot be created is a failure from the
// start, with the reason; the writes then go nowhere.
class FileSink final : public Sink {
 public:
  // Creates the file at `path`, or empties the one there.
  explicit FileSink(const std::string& path);
  // Takes over `fd`, a file the caller has just created at `path` (an exclusive temporary
  // file, say) and opened for writing.
  FileSink(int fd, std::string path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void write(std::string_view bytes) override;
  bool finish() override;
  std::string failure() const override { return failure_; }

  const std::string& path() const { return path_; }

 private:
  void adopt(int fd);
  void flush();
  void writeThrough(std::string_view bytes);
  void fail();

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::string path_;
  std::string failure_;
};

}  // namespace folio::io
