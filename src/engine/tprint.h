#pragma once
// The factory: a library name to a new, not yet initialised engine object.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

// The job-wide library name TPRINT() follows; nullopt is "holds no text".
std::optional<std::string>& VANTO_PRINTLIBRARY();

// The back-end classes by library name, in matching order. A name selects the first entry it
// begins with (case-sensitive).
struct BackendEntry {
  std::string_view name;
  std::unique_ptr<TPRINTBASE> (*make)();
};
std::span<const BackendEntry> backendTable();

std::unique_ptr<TPRINTBASE> TPRINT();                      // follows VANTO_PRINTLIBRARY()
std::unique_ptr<TPRINTBASE> TPRINT(std::string_view cLibrary);

}  // namespace folio::engine
