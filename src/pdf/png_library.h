#pragma once
// libpng, opened the first time a job decodes a PNG picture or turns a TIFF into one.
#include <png.h>

#include "platform/shared_library.h"

namespace folio::pdf {

struct PngFunctions {
  decltype(&::png_create_info_struct) png_create_info_struct;
  decltype(&::png_create_write_struct) png_create_write_struct;
  decltype(&::png_destroy_write_struct) png_destroy_write_struct;
  decltype(&::png_get_io_ptr) png_get_io_ptr;
  decltype(&::png_image_begin_read_from_memory) png_image_begin_read_from_memory;
  decltype(&::png_image_finish_read) png_image_finish_read;
  decltype(&::png_image_free) png_image_free;
  decltype(&::png_set_bgr) png_set_bgr;
  decltype(&::png_set_IHDR) png_set_IHDR;
  decltype(&::png_set_longjmp_fn) png_set_longjmp_fn;  // what png_jmpbuf() calls
  decltype(&::png_set_swap_alpha) png_set_swap_alpha;
  decltype(&::png_set_write_fn) png_set_write_fn;
  decltype(&::png_write_end) png_write_end;
  decltype(&::png_write_info) png_write_info;
  decltype(&::png_write_row) png_write_row;
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<PngFunctions>& libpng();

}  // namespace folio::pdf
