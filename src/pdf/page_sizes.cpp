/*
 * Looks paper sizes up by prefix in a constant table that lives as long as the program, so the
 * span and the references handed out never dangle.
 */
#include "pdf/page_sizes.h"

#include <array>

namespace folio::pdf {
namespace {

// Searched in this order, so "JPOST" finds JPOST before JPOSTD.
constexpr std::array<PageSize, 15> kPageSizes{{
    {"LETTER", 8.5, 11},
    {"LEGAL", 8.5, 14},
    {"LEDGER", 11, 17},
    {"EXECUTIVE", 7.25, 10.5},
    {"A4", 8.27, 11.69},
    {"A3", 11.69, 16.54},
    {"JIS B4", 10.12, 14.33},
    {"JIS B5", 7.16, 10.12},
    {"JPOST", 3.94, 5.83},
    {"JPOSTD", 5.83, 7.87},
    {"COM10", 4.12, 9.5},
    {"MONARCH", 3.87, 7.5},
    {"C5", 6.38, 9.01},
    {"DL", 4.33, 8.66},
    {"B5", 6.93, 9.84},
}};

}  // namespace

std::span<const PageSize> pageSizes() { return kPageSizes; }

const PageSize& findPageSize(std::string_view name) {
  // Case matters: "A" gives A4, "JIS" gives JIS B4, and an empty name gives LETTER.
  for (const auto& size : kPageSizes)
    if (size.name.starts_with(name)) return size;
  return kPageSizes.front();
}

}  // namespace folio::pdf
