#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace folio::report {

// The paper-size number of the first paper name that begins with `name` (the empty name
// begins every entry and so gives 1, Letter); nullopt when none does.
std::optional<int> paperSizeNumber(std::string_view name);

std::span<const std::string_view> paperNames();

}  // namespace folio::report
