#pragma once
#include <string_view>

namespace folio::platform {

// True when fontconfig knows a font whose file is named `fileName` (compared without regard
// to case), as a font file in the Windows fonts folder would be found there.
bool fontFileInstalled(std::string_view fileName);

}  // namespace folio::platform
