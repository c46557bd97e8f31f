// The spooler's naming template (FOLIOPRN_SPOOL_DOCUMENT) filled with a report's file name: the
// input is the pattern, a NUL, the report's name. Whatever the name, the document lies in the
// pattern's folder: the filled name has as many folders as the pattern.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "spool/report_naming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  const std::string_view pattern = input.until('\0');
  const std::string_view report = input.rest();
  const std::string name = spool::documentNameFor(pattern, report);
  auto slashes = [](std::string_view text) { return std::count(text.begin(), text.end(), '/'); };
  if (slashes(name) != slashes(pattern)) std::abort();
  if (pattern == "{report}" && (name.empty() || name.front() == '.')) std::abort();
  return 0;
}
