#include "pdf/png_library.h"

namespace folio::pdf {
namespace {

using F = PngFunctions;
constexpr platform::LibraryFunction<F> kPngFunctions[] = {
    platform::libraryFunction<&F::png_create_info_struct>("png_create_info_struct"),
    platform::libraryFunction<&F::png_create_write_struct>("png_create_write_struct"),
    platform::libraryFunction<&F::png_destroy_write_struct>("png_destroy_write_struct"),
    platform::libraryFunction<&F::png_get_io_ptr>("png_get_io_ptr"),
    platform::libraryFunction<&F::png_image_begin_read_from_memory>(
        "png_image_begin_read_from_memory"),
    platform::libraryFunction<&F::png_image_finish_read>("png_image_finish_read"),
    platform::libraryFunction<&F::png_image_free>("png_image_free"),
    platform::libraryFunction<&F::png_set_bgr>("png_set_bgr"),
    platform::libraryFunction<&F::png_set_IHDR>("png_set_IHDR"),
    platform::libraryFunction<&F::png_set_longjmp_fn>("png_set_longjmp_fn"),
    platform::libraryFunction<&F::png_set_swap_alpha>("png_set_swap_alpha"),
    platform::libraryFunction<&F::png_set_write_fn>("png_set_write_fn"),
    platform::libraryFunction<&F::png_write_end>("png_write_end"),
    platform::libraryFunction<&F::png_write_info>("png_write_info"),
    platform::libraryFunction<&F::png_write_row>("png_write_row"),
};

}  // namespace

const platform::SharedLibrary<PngFunctions>& libpng() {
  static const platform::SharedLibrary<PngFunctions> library("libpng16.so.16", kPngFunctions);
  return library;
}

}  // namespace folio::pdf
