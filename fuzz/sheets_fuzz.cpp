// A report printed as the program prints it (IMPRIME) into the workbook or the HTML page: the
// first byte picks the sheet and a few options, the rest is the report. Form feeds, rows far
// down the page and texts beyond the last column all reach the sheets' own page structure.
#include <string>

#include "fuzz_support.h"

namespace {

constexpr const char* kSheets[] = {"/LOOK4", "/LOOK7"};
constexpr const char* kExtras[] = {"",       "/NOANSI", "/MAR05", "/GRA/MUL", "/NOFIXED/TNR",
                                   "/ARIAL", "/BAR",    "/APA"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  static const bool ready = [] {
    fuzz::scratchFile("LOGO.DAT", "LOGO.PNG\n1\n2\n5\n20\n");
    return true;
  }();
  (void)ready;
  fuzz::Input input(data, size);
  const unsigned char pick = input.take();
  fuzz::quietUi();

  const std::string options = std::string(kSheets[pick & 1]) + kExtras[(pick >> 1) & 7];
  fuzz::printReport(options, input.rest(), pick & 16 ? 12 : 7, "sheet");
  return 0;
}
