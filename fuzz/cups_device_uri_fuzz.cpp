// A CUPS queue's device URI as the backend reads it, and its name= filled with a job's title and
// number as the backend fills it: the input is the URI, a NUL, the title, a NUL, the job id (its
// digits: cupsd gives a number). A filled name never holds more folders than its pattern: no
// title reaches another folder.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>

#include "cups/device_uri.h"
#include "fuzz_support.h"
#include "platform/name_pattern.h"

namespace {

std::size_t slashes(std::string_view text) { return std::count(text.begin(), text.end(), '/'); }

// One file-name component, as the backend and the spooler need it.
void checkComponent(const std::string& component) {
  if (component.empty() || component.front() == '.' || component.find('/') != std::string::npos)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  const std::string_view uri = input.until('\0');
  const std::string_view title = input.until('\0');
  std::string id;
  for (char c : input.rest())
    if (c >= '0' && c <= '9') id += c;

  const auto parsed = cups::parseDeviceUri(uri);
  const auto* setup = std::get_if<cups::QueueSetup>(&parsed);
  if (!setup) return 0;
  if (!setup->documentName.empty() && setup->documentName.front() != '/') std::abort();
  const std::string safeTitle = platform::safeNameComponent(title, "trabajo-" + id);
  const std::string safeId = platform::safeNameComponent(id, "0");
  checkComponent(safeTitle);
  checkComponent(safeId);
  const std::string name =
      platform::fillPattern(setup->documentName, {{"title", safeTitle}, {"job", safeId}});
  if (slashes(name) != slashes(setup->documentName)) std::abort();
  return 0;
}
