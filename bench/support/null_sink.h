#pragma once
// A sink that keeps nothing and counts what it is given: the writers' own cost, without a disk.
#include <cstddef>
#include <string>
#include <string_view>

#include "io/sink.h"

namespace folio::bench {

class NullSink final : public io::Sink {
 public:
  void write(std::string_view chunk) override { bytes += chunk.size(); }
  Status finish() override { return {}; }
  Status status() const override { return {}; }
  std::size_t bytes = 0;
};

}  // namespace folio::bench
