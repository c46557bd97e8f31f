/*
 * Compresses a byte string into a zlib stream in one call.
 */
#include "pdf/flate.h"

#include <zlib.h>

namespace folio::pdf {

std::string deflated(std::string_view raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  // compress2 has replaced the bound in `size` with the length written.
  out.resize(size);
  return out;
}

}  // namespace folio::pdf
