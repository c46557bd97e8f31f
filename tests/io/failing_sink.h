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
  Status finish() override { return status(); }
  Status status() const override {
    if (failed_) return fail("No space left on device");
    return {};
  }
  const std::string& data() const { return data_; }

 private:
  std::size_t limit_;
  std::string data_;
  bool failed_ = false;
};

}  // namespace folio::testing
