/*
 * Finds the text of an option string that belongs to no option. unknownOptionText goes through one
 * list, built once from kOptions and the outputs' options, and blanks out each row's occurrences
 * with their arguments; each row works on what the rows before it left. The pieces still standing
 * are joined with "/".
 */
#include "report/option_table.h"

#include <algorithm>
#include <vector>

#include "engine/outputs.h"

namespace folio::report {
namespace {

constexpr OptionRow kOptions[] = {
    {"/SPOOL"},
    {"/DEL"},
    {"/V"},
    {"/VER"},
    {"/S"},
    {"/SEL"},
    {"/PRE"},
    {"/APA"},
    {"/PAPERSIZE", Argument::Braced},
    {"/IMP", Argument::Bracketed},
    {"/BIN", Argument::ThreeDigits},
    {"/NOFIXED"},
    {"/NOVER"},
    {"/NOANSI"},
    {"/TNR"},
    {"/ARIAL"},
    {"/MAR", Argument::TwoDigits},
    {"/BCM", Argument::TwoDigits},
    {"/BAR"},
    {"/GRA", Argument::Marked},
    {"/MUL"},
    {"MUL"},  // the logo's repetition is tested without its slash
    {"/EMAIL"},
    {"/EMAIL1"},
};

// How many characters after `at` belong to an option with `argument`.
size_t argumentLength(std::string_view rest, Argument argument) {
  auto upTo = [&](char open, char close) -> size_t {
    if (rest.empty() || rest.front() != open) return 0;
    // The search starts at 1 because "!" both opens and closes; from 0 it would find the opening
    // mark itself. An argument never closed runs to the end of the string.
    size_t end = rest.find(close, 1);
    return end == std::string_view::npos ? rest.size() : end + 1;
  };
  // Blanks and digits share the one count: with two allowed, " 5" is taken whole, but "5 " gives
  // only its digit.
  auto digits = [&](size_t count) {
    size_t n = 0;
    while (n < count && n < rest.size() && rest[n] == ' ') ++n;
    while (n < count && n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
    return n;
  };
  switch (argument) {
    case Argument::None: return 0;
    case Argument::Bracketed: return upTo('[', ']');
    case Argument::Braced: return upTo('{', '}');
    case Argument::Marked: return upTo('!', '!');
    case Argument::TwoDigits: return digits(2);
    case Argument::ThreeDigits: return digits(3);
  }
  return 0;
}

std::vector<OptionRow> longestFirst() {
  std::vector<OptionRow> rows(std::begin(kOptions), std::end(kOptions));
  // An output without an option adds no row: empty text is found at every position, and the
  // removal loop would never advance.
  for (const auto& output : engine::outputs())
    if (!output.option.empty()) rows.push_back({output.option});
  std::ranges::stable_sort(rows, std::ranges::greater{},
                           [](const OptionRow& row) { return row.text.size(); });
  return rows;
}

}  // namespace

std::span<const OptionRow> optionTable() { return kOptions; }

std::string unknownOptionText(std::string_view options) {
  static const std::vector<OptionRow> rows = longestFirst();
  std::string left(options);
  for (const OptionRow& row : rows) {
    // Taken out as a blank, so that what stood on either side does not join into an option.
    std::string kept;
    size_t from = 0;
    for (size_t at = left.find(row.text); at != std::string::npos; at = left.find(row.text, from)) {
      const size_t end = at + row.text.size();
      kept.append(left, from, at - from).push_back(' ');
      // The next search starts after the argument: in "/MAR05/PRE" the row "/MAR" ends at 4, its
      // two digits move from to 6, and " /PRE" is kept.
      from = end + argumentLength(std::string_view(left).substr(end), row.argument);
    }
    kept.append(left, from);
    left = std::move(kept);
  }
  // The pieces that are left, as the user would write them again: "/LOOKZ/XYZ" is LOOKZ/XYZ.
  std::string said;
  size_t at = 0;
  while ((at = left.find_first_not_of("/ ", at)) != std::string::npos) {
    const size_t end = std::min(left.find_first_of("/ ", at), left.size());
    if (!said.empty()) said += '/';
    said.append(left, at, end - at);
    at = end;
  }
  return said;
}

}  // namespace folio::report
