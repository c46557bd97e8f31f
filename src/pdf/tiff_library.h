#pragma once
// libtiff, opened the first time a job decodes a TIFF picture.
#include <tiffio.h>

#include "platform/shared_library.h"

namespace folio::pdf {

struct TiffFunctions {
  decltype(&::TIFFClientOpen) TIFFClientOpen;
  decltype(&::TIFFClose) TIFFClose;
  decltype(&::TIFFGetField) TIFFGetField;  // variadic, as the library's own
  decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
  decltype(&::TIFFIsTiled) TIFFIsTiled;
  decltype(&::TIFFOpen) TIFFOpen;
  decltype(&::TIFFReadRGBAImageOriented) TIFFReadRGBAImageOriented;
  decltype(&::TIFFReadScanline) TIFFReadScanline;
  decltype(&::TIFFScanlineSize) TIFFScanlineSize;
  decltype(&::TIFFSetErrorHandler) TIFFSetErrorHandler;
  decltype(&::TIFFSetWarningHandler) TIFFSetWarningHandler;
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<TiffFunctions>& libtiff();

}  // namespace folio::pdf
