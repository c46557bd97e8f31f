#pragma once
// The factory: a library name to a new, not yet initialised engine object, by the table of
// outputs (engine/outputs.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

// The output whose library name `cLibrary` begins with (case-sensitive); MINIPRINT's when
// there is none.
std::unique_ptr<TPRINTBASE> TPRINT(std::string_view cLibrary);

// TPRINT without an argument, following the job's library variable, which the caller owns: a
// name that matches nothing gives HBPRINTER's back-end; a variable that holds no text is set to
// "MINIPRINT" and gives its back-end.
std::unique_ptr<TPRINTBASE> TPRINT(std::optional<std::string>& library);

}  // namespace folio::engine
