#pragma once
// libpng, opened the first time a job decodes a PNG picture or turns a TIFF into one.
#include <png.h>

#include "platform/shared_library.h"

namespace folio::pdf {

// The functions taken from the library, each named once; png_set_longjmp_fn is what
// png_jmpbuf() calls.
#define FOLIOPRN_PNG_FUNCTIONS(X)     \
  X(png_create_info_struct)           \
  X(png_create_write_struct)          \
  X(png_destroy_write_struct)         \
  X(png_get_io_ptr)                   \
  X(png_image_begin_read_from_memory) \
  X(png_image_finish_read)            \
  X(png_image_free)                   \
  X(png_set_bgr)                      \
  X(png_set_IHDR)                     \
  X(png_set_longjmp_fn)               \
  X(png_set_swap_alpha)               \
  X(png_set_write_fn)                 \
  X(png_write_end)                    \
  X(png_write_info)                   \
  X(png_write_row)

struct PngFunctions {
  FOLIOPRN_PNG_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<PngFunctions>& libpng();

}  // namespace folio::pdf
