// A report printed as the program prints it (IMPRIME) into each output that writes a file: the
// first byte picks the output and a few options, the rest is the report.
#include <string>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/outputs.h"
#include "fuzz_support.h"

namespace {

using namespace folio;

// Outputs that need nothing outside the process: no printer, no office suite. The DOS text
// output prints to LPT1, which is /dev/null here.
std::vector<std::string> fileOutputs() {
  std::vector<std::string> options = {"/LOOK3/IMP[LPT1]"};
  for (const auto& output : engine::outputs()) {
    if (output.document == engine::Document::None || output.library == "CALCPRINT") continue;
    if (output.make == engine::makeUnavailable) continue;
    options.emplace_back(output.option);
  }
  return options;
}

constexpr const char* kExtras[] = {"", "/BAR", "/NOANSI", "/APA/MAR03", "/GRA/MUL/BCM02",
                                   "/NOFIXED/TNR", "/ARIAL/PAPERSIZE{DMPAPER_A4}", "/BAR/NOANSI"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> outputs = fileOutputs();
  static const bool ready = [] {
    ::setenv("FOLIOPRN_PORT_LPT1", "/dev/null", 1);
    fuzz::scratchFile("LOGO.DAT", "LOGO.JPG\n1\n2\n5\n20\n");
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  const unsigned char pick = input.take();
  fuzz::quietUi();

  const std::string options =
      outputs[pick % outputs.size()] + kExtras[(pick / outputs.size()) % std::size(kExtras)];
  fuzz::printReport(options, input.rest(), pick & 1 ? 12 : 7, "list");
  return 0;
}
