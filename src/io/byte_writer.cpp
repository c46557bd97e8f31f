/*
 * Copies runs of bytes into the buffer in pieces that fit, flushing when it is full. A run that
 * ends exactly at capacity stays buffered until more bytes or a flush() come.
 */
#include "io/byte_writer.h"

#include <algorithm>
#include <cstring>

namespace folio::io {

void ByteWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == kCapacity) flush();
    std::size_t n = std::min(bytes.size(), kCapacity - used_);
    std::memcpy(buffer_.data() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void ByteWriter::fill(char c, std::size_t count) {
  while (count > 0) {
    if (used_ == kCapacity) flush();
    std::size_t n = std::min(count, kCapacity - used_);
    std::memset(buffer_.data() + used_, c, n);
    used_ += n;
    count -= n;
  }
}

}  // namespace folio::io
