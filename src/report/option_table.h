#pragma once
// Every option the option string knows, with the argument written after it, in one table: the
// options of job_options.cpp and the outputs' /LOOKx of engine::outputs(). What is left of a
// string once all of them are taken out is text the program does not understand, and is said.
// An option added to the program gets its row here, or a typo of it is called unknown.
#include <span>
#include <string>
#include <string_view>

namespace folio::report {

// What follows an option's text in the string and belongs to it.
enum class Argument {
  None,
  Bracketed,  // IMP[name]: up to the first "]"
  Braced,     // /PAPERSIZE{name}: up to the first "}"
  Marked,     // /GRA!file!: up to the next "!"
  TwoDigits,  // /MAR05: blanks and digits within the next two characters
  ThreeDigits,
};

struct OptionRow {
  std::string_view text;
  Argument argument = Argument::None;
};

// The options of the string other than the outputs', in no particular order.
std::span<const OptionRow> optionTable();

// The text of the upper-cased `options` that no option of the two tables accounts for, each
// option taken out with its argument, the longest first (/VER before /V, /SPOOL before /S);
// "/" and blanks alone are nothing. Empty when every character is accounted for.
std::string unknownOptionText(std::string_view options);

}  // namespace folio::report
