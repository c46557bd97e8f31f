#pragma once
#include <string>
#include <string_view>

namespace folio::office {

// The file URL of an absolute host path (UTF-8): every byte but the unreserved characters and
// "/" percent-encoded, so blanks, "#", "%" and letters like "ñ" name the file they stand for.
std::string fileUrl(std::string_view absolutePath);

}  // namespace folio::office
