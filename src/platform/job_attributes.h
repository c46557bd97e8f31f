#pragma once
// The Windows printer settings a report job may set, as the IPP job attributes CUPS takes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/printers.h"

namespace folio::platform {

// Windows paper-source number (DMBIN_) to the IPP media-source keyword; nullopt for a source
// IPP has no keyword for.
std::optional<std::string> mediaSourceKeyword(int bin);

// Windows print quality (DMRES_DRAFT -1 to DMRES_HIGH -4, or dots per inch) to the attribute
// that carries it: print-quality for the four levels, printer-resolution for a resolution;
// nullopt for zero and for values below -4.
std::optional<JobOption> qualityOption(int quality);

// The IPP print-quality value (3 draft, 4 normal, 5 high) of a Windows level, else nullopt.
std::optional<int> ippQuality(int quality);

}  // namespace folio::platform
