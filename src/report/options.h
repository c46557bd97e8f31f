#pragma once
// The option test: an option is present when its text occurs anywhere in the upper-cased option
// string. Options are never parsed into a list; "/S" is satisfied by "/SEL" and "/SPOOL".
#include <string>
#include <string_view>

namespace folio::report {

inline bool hasOption(std::string_view options, std::string_view text) {
  return options.find(text) != std::string_view::npos;
}

// The whole number that `text` begins with, leading blanks skipped; 0 when it begins with none.
double leadingWholeNumber(std::string_view text);
// The same with a decimal point and fraction allowed after the digits (".5" is 0.5).
double leadingDecimalNumber(std::string_view text);

// The number in the `count` characters after the first occurrence of `marker`
// (/MAR05 gives 5, /MAR/PRE gives 0); 0 when the marker does not occur.
double numberAfter(std::string_view options, std::string_view marker, size_t count);

// The text after the first `open` up to the first `close` of the whole string; empty when either
// is missing or the close comes first.
std::string textBetween(std::string_view options, std::string_view open, std::string_view close);

}  // namespace folio::report
