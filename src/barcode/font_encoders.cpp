#include "barcode/font_encoders.h"

#include "barcode/code128_check.h"
#include "barcode/ean_tables.h"
#include "barcode/text_rules.h"

namespace folio::barcode {
namespace {

constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

// The Code 128 font's glyph of symbol value v. Three values move off the plain v + 32 because
// the font cannot use the blank, DEL and byte 128 for a glyph.
char code128Glyph(int value) {
  switch (value) {
    case 0: return static_cast<char>(232);
    case 95: return static_cast<char>(192);
    case 96: return static_cast<char>(193);
    default: return static_cast<char>(value + 32);
  }
}

// Start glyph, one glyph per value, the check glyph, the stop glyph.
std::string code128String(int start, const std::string& values) {
  std::string glyphs(1, code128Glyph(start));
  glyphs.reserve(values.size() + 3);
  Code128Check checksum(start);
  for (char v : values) {
    const int value = static_cast<unsigned char>(v);
    checksum.add(value);
    glyphs += code128Glyph(value);
  }
  glyphs += code128Glyph(checksum.value());
  glyphs += code128Glyph(kStop);
  return glyphs;
}

// Sets A and B take the character codes from 32 up to 32 + highest; the rest become blanks.
std::string code128AorB(std::string_view text, int start, int highest) {
  std::string values;
  values.reserve(text.size());
  for (char c : text) {
    const int value = static_cast<unsigned char>(c) - 32;
    values += static_cast<char>(value >= 0 && value <= highest ? value : 0);
  }
  return code128String(start, values);
}

}  // namespace

std::string STRTO39(std::string_view text) { return "*" + std::string(text) + "*"; }

std::string STRTO128A(std::string_view text) { return code128AorB(text, kStartA, 64); }

std::string STRTO128B(std::string_view text) { return code128AorB(text, kStartB, 99); }

namespace {

// The symbol values of set C: one per pair of the trimmed text, a "0" put in front of an odd
// length.
std::string code128CValues(std::string_view text) {
  std::string digits(trimBlanks(text));
  if (digits.size() % 2 != 0) digits.insert(0, 1, '0');
  std::string values;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    values += static_cast<char>(leadingNumber(std::string_view(digits).substr(i, 2)));
  return values;
}

}  // namespace

std::string STRTO128C(std::string_view text) {
  return code128String(kStartC, code128CValues(text));
}

std::string code128CDigits(std::string_view text) {
  std::string digits;
  for (char value : code128CValues(text)) {
    digits += digitChar(value / 10);
    digits += digitChar(value % 10);
  }
  return digits;
}

std::string STRTOEAN13(std::string_view text, bool digitsOnly) {
  const std::string_view data = trimBlanks(text);
  if (data.size() != 12) return {};
  const std::string digits = std::string(data) + digitChar(mod10CheckDigit(data));
  if (digitsOnly) return digits;

  const int first = digitValue(digits[0]);
  const std::string_view parity = ean::kEan13Parity[first];
  std::string glyphs{static_cast<char>('#' + first), '!'};
  for (std::size_t i = 1; i <= 6; ++i)
    glyphs += static_cast<char>((parity[i - 1] == 'L' ? '0' : 'A') + digitValue(digits[i]));
  glyphs += '-';
  for (std::size_t i = 7; i <= 12; ++i) glyphs += static_cast<char>('a' + digitValue(digits[i]));
  glyphs += '!';
  return glyphs;
}

std::string STRTOEAN8(std::string_view text, bool digitsOnly) {
  const std::string_view data = trimBlanks(text);
  if (data.size() != 7) return {};
  const std::string digits = std::string(data) + digitChar(mod10CheckDigit(data));
  if (digitsOnly) return digits;

  std::string glyphs = "!";
  for (std::size_t i = 0; i < 4; ++i) glyphs += static_cast<char>('0' + digitValue(digits[i]));
  glyphs += '-';
  for (std::size_t i = 4; i < 8; ++i) glyphs += static_cast<char>('a' + digitValue(digits[i]));
  glyphs += '!';
  return glyphs;
}

std::string STRTOI2OF5(std::string_view text) {
  const std::string_view data = trimBlanks(text);
  std::string digits = std::string(data) + digitChar(mod10CheckDigit(data));
  if (digits.size() % 2 != 0) digits.insert(0, 1, '0');
  std::string glyphs = "(";
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int pair = leadingNumber(std::string_view(digits).substr(i, 2));
    glyphs += static_cast<char>(pair < 50 ? 48 + pair : 142 + pair);
  }
  glyphs += ')';
  return glyphs;
}

}  // namespace folio::barcode
