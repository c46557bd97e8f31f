#pragma once
// A fixed buffer in front of a sink, for writers that store their bytes one by one (the DOS
// print head): a byte costs a store, and the sink is called once per buffer-full, so a report
// of any size costs one buffer of memory.
#include <array>
#include <cstddef>
#include <string_view>

#include "io/sink.h"

namespace folio::io {

class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(Sink& sink) : sink_(&sink) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  // Where the next bytes go; what is still buffered is dropped, it belonged to the old sink.
  // Without a sink bytes go nowhere.
  void attach(Sink* sink) {
    used_ = 0;
    sink_ = sink;
  }

  void put(char c) {
    if (used_ == kCapacity) flush();
    buffer_[used_++] = c;
  }
  void write(std::string_view bytes);
  void fill(char c, std::size_t count);
  void flush() {
    if (used_ > 0 && sink_ != nullptr) sink_->write({buffer_.data(), used_});
    used_ = 0;
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  Sink* sink_ = nullptr;
  std::array<char, kCapacity> buffer_;
  std::size_t used_ = 0;
};

}  // namespace folio::io
