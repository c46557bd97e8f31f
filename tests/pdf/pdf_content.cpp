/*
 * Finds the content streams in a PDF held in memory and replays each with a small interpreter.
 * Numbers, names and strings pile up as operands until an operator takes them; operators move the
 * line start or change font, leading and colour, and a shown text copies that state into its
 * result. Every stream gets a fresh interpreter, so nothing carries over to the next.
 */
#include "pdf/pdf_content.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace folio::testing {
namespace {

std::string twoDecimals(double a, double b) {
  char text[64];
  // Adding 0.0 turns a negative zero into a plain one, so -0.0 gives "0.00" and not "-0.00".
  std::snprintf(text, sizeof text, "%.2f %.2f", a + 0.0, b + 0.0);
  return text;
}

std::string colourOf(double r, double g, double b) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", r, g, b);
  return text;
}

// A literal string from just after its "(", escapes undone; `at` ends past its ")".
std::string literal(std::string_view data, std::size_t& at) {
  std::string out;
  // The caller has already taken the opening bracket, hence 1. Balanced brackets inside belong to
  // the text: "a(b)c)" goes to 2, back to 1 and ends at 0 with "a(b)c".
  int depth = 1;
  while (at < data.size()) {
    char c = data[at++];
    if (c == '\\' && at < data.size()) {
      char e = data[at++];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
    out += c;
  }
  return out;
}

class Reader {
 public:
  void run(std::string_view stream, std::vector<ShownText>& shown) {
    std::vector<std::string> operands;
    std::size_t at = 0;
    while (at < stream.size()) {
      char c = stream[at];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++at;
      } else if (c == '(') {
        ++at;
        operands.push_back(literal(stream, at));
      } else {
        // Starting one past the first character makes every token at least one long, so the loop
        // always advances.
        std::size_t end = at + 1;
        while (end < stream.size() && !std::isspace(static_cast<unsigned char>(stream[end])) &&
               stream[end] != '(' && stream[end] != '/' && stream[end] != '[')
          ++end;
        std::string token(stream.substr(at, end - at));
        at = end;
        if (c == '/' || c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c)))
          operands.push_back(token);
        else {
          apply(token, operands, shown);
          // Cleared even after an operator that apply ignores, so that its operands never reach
          // the next one.
          operands.clear();
        }
      }
    }
  }

 private:
  // `from_end` is 1 for the last operand and may not exceed their count, which apply checks before
  // calling.
  double number(const std::vector<std::string>& operands, std::size_t from_end) const {
    return std::strtod(operands[operands.size() - from_end].c_str(), nullptr);
  }

  void show(const std::string& text, std::vector<ShownText>& shown) {
    shown.push_back({twoDecimals(lineX_, lineY_), text, font_, colour_});
  }

  void apply(const std::string& op, const std::vector<std::string>& operands,
             std::vector<ShownText>& shown) {
    const std::size_t n = operands.size();
    if (op == "BT") {
      lineX_ = lineY_ = 0;
    } else if (op == "Td" && n >= 2) {
      // Td moves from the start of the current line, not from the end of the text shown, so Tj
      // leaves both coordinates alone.
      lineX_ += number(operands, 2);
      lineY_ += number(operands, 1);
    } else if (op == "TL" && n >= 1) {
      leading_ = number(operands, 1);
    } else if (op == "Tf" && n >= 2) {
      char size[32];
      std::snprintf(size, sizeof size, " %.2f", number(operands, 1));
      font_ = operands[n - 2] + size;
    } else if (op == "Tj" && n >= 1) {
      show(operands[n - 1], shown);
    } else if (op == "'" && n >= 1) {
      // The move comes before the text: from 759.32 with a leading of 12.06 it lands at 747.26.
      lineY_ -= leading_;
      show(operands[n - 1], shown);
    } else if (op == "rg" && n >= 3) {
      colour_ = colourOf(number(operands, 3), number(operands, 2), number(operands, 1));
    } else if (op == "g" && n >= 1) {
      double grey = number(operands, 1);
      colour_ = colourOf(grey, grey, grey);
    } else if (op == "q") {
      saved_.push_back(colour_);
    } else if (op == "Q" && !saved_.empty()) {
      colour_ = saved_.back();
      saved_.pop_back();
    }
  }

  double lineX_ = 0, lineY_ = 0, leading_ = 0;
  std::string font_, colour_ = colourOf(0, 0, 0);
  std::vector<std::string> saved_;
};

}  // namespace

std::vector<ShownText> shownTexts(const std::string& pdf) {
  std::vector<ShownText> shown;
  // Content streams are the ones whose length is an object of its own; each page starts black.
  for (std::size_t at = pdf.find(" 0 R >>\r\nstream"); at != std::string::npos;
       at = pdf.find(" 0 R >>\r\nstream", at + 1)) {
    // The marker is 15 characters long, so this is just past "stream"; the line break there is
    // skipped as a blank.
    std::size_t begin = at + 15;
    std::size_t end = pdf.find("endstream", begin);
    if (end == std::string::npos) break;
    Reader().run(std::string_view(pdf).substr(begin, end - begin), shown);
  }
  return shown;
}

}  // namespace folio::testing
