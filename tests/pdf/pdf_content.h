#pragma once
// The texts of our PDFs as a reader places them: the content streams are read operator by
// operator (text objects, relative moves, the leading, fonts and fill colours), so that tests
// check where a text lands and in what, not how the writer chose to say it.
#include <string>
#include <vector>

namespace folio::testing {

struct ShownText {
  std::string at;      // "x y" of its baseline's start, in points with two decimals
  std::string text;    // the string's bytes, escapes undone
  std::string font;    // the font key and size in force, "/Fo1 12.00"
  std::string colour;  // the fill colour in force: "0.00 0.00 0.00" (grey as its RGB)
};

// Every text shown, in the order of the file's content streams.
std::vector<ShownText> shownTexts(const std::string& pdf);

}  // namespace folio::testing
