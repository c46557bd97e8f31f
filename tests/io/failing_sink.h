#pragma once
// A sink that takes `limit` bytes and fails on the next write, as a full disk does.
#include <string>

#include "io/sink.h"

namespace folio::testing {

class FailingSink final : public io::Sink {
 public:
  explicit FailingSink(std::size_t limit) : limit_(limit) {}
  void write(std::string_view bytes) override {
    if (failed_) return;
    if (bytes.size() > limit_ - data_.size()) {
      failed_ = true;
      return;
    }
    data_.append(bytes);
  }
  bool finish() override { return !failed_; }
  std::string failure() const override { return failed_ ? "No space left on device" : ""; }
  const std::string& data() const { return data_; }

 private:
  std::size_t limit_;
  std::string data_;
  bool failed_ = false;
};

}  // namespace folio::testing
