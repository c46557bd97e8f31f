#pragma once
// The lines of a document that a back-end builds in memory and writes when the document ends
// (RTF, CSV). Only the last line is ever changed; the lines before it are kept packed, each
// with its CR LF, in blocks that are never moved, so the document costs about its own size in
// memory however long it grows.
#include <string>
#include <string_view>
#include <vector>

#include "io/sink.h"

namespace folio::engine {

class DocumentLines {
 public:
  bool empty() const { return !hasLast_; }
  void clear();

  // Ends the last line (if any) and begins a new one holding `text`.
  void add(std::string_view text = {});

  // The line being built; a document without lines gets an empty one first.
  std::string& last();

  // Every line with its CR LF, in order.
  void writeTo(io::Sink& sink) const;

 private:
  static constexpr std::size_t kBlockSize = 1 << 20;
  void pack(std::string_view bytes);

  std::vector<std::string> blocks_;  // finished lines, each block filled up to kBlockSize
  std::string last_;
  bool hasLast_ = false;
};

}  // namespace folio::engine
