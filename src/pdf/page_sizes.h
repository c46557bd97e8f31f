#pragma once
#include <span>
#include <string_view>

namespace folio::pdf {

// A named paper size, portrait, in inches (72 PDF points each).
struct PageSize {
  std::string_view name;
  double width;
  double height;
};

std::span<const PageSize> pageSizes();

// The first entry whose name begins with `name`; "LETTER" when none does.
const PageSize& findPageSize(std::string_view name);

}  // namespace folio::pdf
