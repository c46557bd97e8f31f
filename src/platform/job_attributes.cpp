#include "platform/job_attributes.h"

#include <algorithm>
#include <array>

namespace folio::platform {
namespace {

struct Source {
  int bin;
  std::string_view keyword;
};
// DMBIN_ values next to the PWG 5100.7 keyword that names the same feeder.
constexpr std::array<Source, 11> kSources{{
    {1, "top"},              // DMBIN_UPPER (also DMBIN_ONLYONE)
    {2, "bottom"},           // DMBIN_LOWER
    {3, "middle"},           // DMBIN_MIDDLE
    {4, "manual"},           // DMBIN_MANUAL
    {5, "envelope"},         // DMBIN_ENVELOPE
    {6, "by-pass-tray"},     // DMBIN_ENVMANUAL
    {7, "auto"},             // DMBIN_AUTO
    {8, "main-roll"},        // DMBIN_TRACTOR, continuous forms
    {11, "large-capacity"},  // DMBIN_LARGECAPACITY
    {14, "main"},            // DMBIN_CASSETTE
    {15, "alternate"},       // DMBIN_FORMSOURCE
}};

// DMRES_DRAFT, DMRES_LOW, DMRES_MEDIUM, DMRES_HIGH.
constexpr std::array<int, 4> kQualities{3, 3, 4, 5};

}  // namespace

std::optional<std::string> mediaSourceKeyword(int bin) {
  // DMBIN_USER and above are the driver's own trays, which IPP numbers from 1.
  if (bin >= 256) return "tray-" + std::to_string(bin - 255);
  auto source = std::ranges::find(kSources, bin, &Source::bin);
  if (source == kSources.end()) return std::nullopt;
  return std::string(source->keyword);
}

std::optional<int> ippQuality(int quality) {
  if (quality >= 0 || quality < -4) return std::nullopt;
  return kQualities[static_cast<size_t>(-quality - 1)];
}

std::optional<JobOption> qualityOption(int quality) {
  if (auto level = ippQuality(quality)) return JobOption{"print-quality", std::to_string(*level)};
  if (quality > 0) return JobOption{"printer-resolution", std::to_string(quality) + "dpi"};
  return std::nullopt;
}

}  // namespace folio::platform
