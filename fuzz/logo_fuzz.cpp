// The logo definition file: five lines of image name and numbers, whatever the file holds.
#include "fuzz_support.h"
#include "report/logo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  folio::fuzz::Input input(data, size);
  folio::report::parseLogoDefinition(input.rest());
  return 0;
}
