// A burst run's plan: BURST.INI (up to the first zero byte) read and its expressions compiled,
// then the rest of the input read as a report, each page matched and the parts named.
#include "fuzz_support.h"
#include "report/burst_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  auto settings = report::parseBurstSettings(input.until('\0'), "BURST.INI");
  if (!settings) return 0;
  auto patterns = report::compilePatterns(*settings);
  if (!patterns) return 0;
  const std::string reportFile = fuzz::scratchFile("burst.txt", input.rest());
  const std::string folder = reportFile.substr(0, reportFile.rfind('/') + 1);
  auto plan = report::planBurst(reportFile, report::StreamSettings{}, *settings, *patterns,
                                {folder + "F", reportFile, "pdf"});
  if (plan && *plan)
    for (const report::BurstPart& part : **plan) report::planLine(part);
  return 0;
}
