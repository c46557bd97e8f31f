// The command line's two texts: the option string read into the job's options and into what
// no option accounts for, and the characters per line into a font size.
#include <string>

#include "app/command_line.h"
#include "fuzz_support.h"
#include "platform/ascii.h"
#include "report/job_options.h"
#include "report/option_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::quietUi();
  fuzz::Input input(data, size);
  const std::string_view width = input.until('\0');
  app::fontSizeFor(width);
  const std::string options = platform::upperAscii(input.rest());
  report::parseJobOptions(options);
  report::unknownOptionText(options);
  return 0;
}
