// A logo read as a TIFF file.
#include "fuzz_support.h"
#include "pdf/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folio::fuzz::Input input(data, size);
  folio::pdf::parseTiff(input.rest());
  return 0;
}
