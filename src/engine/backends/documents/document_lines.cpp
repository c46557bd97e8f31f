/*
 * Builds a document line by line: add() packs the previous line into fixed-size blocks, and full
 * blocks go to the output if one is set. writeTo() then sends what is still held, the unfinished
 * last line at the end.
 */
#include "engine/backends/documents/document_lines.h"

namespace folio::engine {

void DocumentLines::clear() {
  blocks_.clear();
  out_ = nullptr;
  last_.clear();
  hasLast_ = false;
}

void DocumentLines::add(std::string_view text) {
  if (hasLast_) {
    pack(last_);
    pack("\r\n");
  }
  last_.assign(text);
  hasLast_ = true;
}

std::string& DocumentLines::last() {
  if (!hasLast_) add();
  return last_;
}

void DocumentLines::writeTo(io::Sink& sink) const {
  for (const std::string& block : blocks_) sink.write(block);
  if (!hasLast_) return;
  sink.write(last_);
  sink.write("\r\n");
}

void DocumentLines::pack(std::string_view bytes) {
  while (!bytes.empty()) {
    if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockSize);
    }
    std::string& block = blocks_.back();
    // A line may straddle blocks: with 3 bytes of room, a 5-byte line leaves 3 here and 2 for the
    // next round.
    std::string_view part = bytes.substr(0, kBlockSize - block.size());
    block.append(part);
    bytes.remove_prefix(part.size());
    if (out_ != nullptr && block.size() == kBlockSize) {
      out_->write(block);
      block.clear();  // keeps its room for the next block
    }
  }
}

}  // namespace folio::engine
