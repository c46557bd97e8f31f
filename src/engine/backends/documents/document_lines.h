#pragma once
// The lines of a document that a back-end builds line by line (RTF, CSV). Only the last line is
// ever changed; the lines before it are packed, each with its CR LF, in blocks that are never
// moved. With an output to stream to, each block goes there as soon as it is full, so a
// document of any length costs one block of memory; without one, the blocks are kept and the
// document costs about its own size.
#include <string>
#include <string_view>
#include <vector>

#include "io/sink.h"

namespace folio::engine {

class DocumentLines {
 public:
  bool empty() const { return !hasLast_; }
  void clear();  // no lines, and none streamed

  // Ends the last line (if any) and begins a new one holding `text`.
  void add(std::string_view text = {});

  // The line being built; a document without lines gets an empty one first.
  std::string& last();

  // From now on, each full block of finished lines goes to `out` (nullptr: they are kept).
  void streamTo(io::Sink* out) { out_ = out; }

  // Every line not streamed yet, with its CR LF, in order.
  void writeTo(io::Sink& sink) const;

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;
  void pack(std::string_view bytes);

  std::vector<std::string> blocks_;  // finished lines, each block filled up to kBlockSize
  io::Sink* out_ = nullptr;
  std::string last_;
  bool hasLast_ = false;
};

}  // namespace folio::engine
