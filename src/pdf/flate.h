#pragma once
// Deflate (zlib) for the image streams the writer decodes itself: what a FlateDecode filter reads.
#include <string>
#include <string_view>

namespace folio::pdf {

std::string deflated(std::string_view raw);

}  // namespace folio::pdf
