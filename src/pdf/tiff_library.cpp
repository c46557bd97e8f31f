#include "pdf/tiff_library.h"

namespace folio::pdf {
namespace {

using F = TiffFunctions;
constexpr platform::LibraryFunction<F> kTiffFunctions[] = {
    platform::libraryFunction<&F::TIFFClientOpen>("TIFFClientOpen"),
    platform::libraryFunction<&F::TIFFClose>("TIFFClose"),
    platform::libraryFunction<&F::TIFFGetField>("TIFFGetField"),
    platform::libraryFunction<&F::TIFFGetFieldDefaulted>("TIFFGetFieldDefaulted"),
    platform::libraryFunction<&F::TIFFIsTiled>("TIFFIsTiled"),
    platform::libraryFunction<&F::TIFFOpen>("TIFFOpen"),
    platform::libraryFunction<&F::TIFFReadRGBAImageOriented>("TIFFReadRGBAImageOriented"),
    platform::libraryFunction<&F::TIFFReadScanline>("TIFFReadScanline"),
    platform::libraryFunction<&F::TIFFScanlineSize>("TIFFScanlineSize"),
    platform::libraryFunction<&F::TIFFSetErrorHandler>("TIFFSetErrorHandler"),
    platform::libraryFunction<&F::TIFFSetWarningHandler>("TIFFSetWarningHandler"),
};

}  // namespace

const platform::SharedLibrary<TiffFunctions>& libtiff() {
  static const platform::SharedLibrary<TiffFunctions> library("libtiff.so.6", kTiffFunctions);
  return library;
}

}  // namespace folio::pdf
