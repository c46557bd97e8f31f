// A logo read as a JPEG file.
#include <string>

#include "fuzz_support.h"
#include "pdf/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folio::fuzz::Input input(data, size);
  folio::pdf::parseJpeg(std::string(input.rest()));
  return 0;
}
