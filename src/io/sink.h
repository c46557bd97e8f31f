#pragma once
// Byte sinks every writer writes into (PDF, RTF, CSV, BIFF, the DOS print file). A writer never
// sees a file name: the back-end hands it a file sink, tests a memory sink or one that fails on
// demand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"

namespace folio::io {

class Sink {
 public:
  virtual ~Sink() = default;

  // Takes the bytes. After a failure every further write is dropped.
  virtual void write(std::string_view bytes) = 0;

  // Pushes buffered bytes on and releases the destination. A failure when any write failed,
  // saying why in the system's words ("No space left on device").
  virtual Status finish() = 0;

  // How the writing has gone so far: a failure, as finish() would say it, once a write failed.
  virtual Status status() const = 0;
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
  Status finish() override { return next_.finish(); }
  Status status() const override { return next_.status(); }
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
  Status finish() override {
    Status finished = next_.finish();
    return over_ ? fail(why_) : finished;
  }
  Status status() const override { return over_ ? fail(why_) : next_.status(); }

 private:
  Sink& next_;
  std::uint64_t left_;
  std::string why_;
  bool over_ = false;
};

class MemorySink final : public Sink {
 public:
  void write(std::string_view bytes) override { data_.append(bytes); }
  Status finish() override { return {}; }
  Status status() const override { return {}; }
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
  Status finish() override;
  Status status() const override { return status_; }

  const std::string& path() const { return path_; }

 private:
  void adopt(int fd);
  void flush();
  void writeThrough(std::string_view bytes);
  void failWithErrno();

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::string path_;
  Status status_;
};

}  // namespace folio::io
