#pragma once
// A print job's title as the one file-name component of its document: a DOS program's report
// suffix (.txt, .prn, .lst, in any case) goes, since the document's own extension takes its
// place, and every other full stop stays ("ventas.enero.txt" is "ventas.enero"); what is
// unsafe in a file name becomes "_" (platform::safeNameComponent).
#include <string>
#include <string_view>

namespace folio::cups {

std::string titleComponent(std::string_view title, std::string_view fallback);

}  // namespace folio::cups
