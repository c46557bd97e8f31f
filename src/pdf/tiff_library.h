#pragma once
// libtiff, opened the first time a job decodes a TIFF picture.
#include <tiffio.h>

#include "platform/shared_library.h"

namespace folio::pdf {

// The functions taken from the library, each named once; TIFFGetField is variadic, as the
// library's own.
#define FOLIOPRN_TIFF_FUNCTIONS(X) \
  X(TIFFClientOpen)                \
  X(TIFFClose)                     \
  X(TIFFGetField)                  \
  X(TIFFGetFieldDefaulted)         \
  X(TIFFIsTiled)                   \
  X(TIFFOpen)                      \
  X(TIFFReadRGBAImageOriented)     \
  X(TIFFReadScanline)              \
  X(TIFFScanlineSize)              \
  X(TIFFSetErrorHandler)           \
  X(TIFFSetWarningHandler)

struct TiffFunctions {
  FOLIOPRN_TIFF_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<TiffFunctions>& libtiff();

}  // namespace folio::pdf
