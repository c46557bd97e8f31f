#pragma once
// Every option text the program tests, in one table: what a new option must be checked against,
// since an option is present wherever its text occurs ("/S" is in "/SEL" and "/SPOOL").
#include <span>
#include <string_view>

namespace folio::report {

std::span<const std::string_view> optionTexts();

// Cut the report into documents of their own by the rules of BURST.INI.
inline constexpr std::string_view kBurstOption = "/BURST";

}  // namespace folio::report
