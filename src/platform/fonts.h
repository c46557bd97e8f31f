#pragma once
#include <string_view>

namespace folio::platform {

// True when fontconfig knows a font whose file is named `fileName` (compared without regard
// to case), as a font file in the Windows fonts folder would be found there.
bool fontFileInstalled(std::string_view fileName);

// True when fontconfig has a font of exactly this family (compared without regard to case), not
// merely a substitute for it: a barcode font that only resolves to some text face does not
// show bars.
bool fontFamilyInstalled(std::string_view family);

}  // namespace folio::platform
