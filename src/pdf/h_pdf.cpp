// The writer's page side: page setup, font choice and the content operators of texts and boxes.
#include "pdf/h_pdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "pdf/pdf_number.h"
#include "platform/ansi_text.h"

namespace folio::pdf {
namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr std::string_view kBlack("\0\0\0", 3);  // every page's content starts in black
constexpr double kBoxShift = 0.5;                // millimetres every box moves to the right
constexpr std::array<int, 10> kLinesPerInch{1, 2, 3, 4, 6, 8, 12, 16, 24, 48};

// Font indexes 1 to 12 are the families in this order, four styles each.
constexpr std::string_view kFamilies[] = {"TIMES", "HELVETICA", "COURIER"};

bool equalsUpper(std::string_view text, std::string_view upper) {
  return std::equal(text.begin(), text.end(), upper.begin(), upper.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

// Bytes a literal string must escape, with the letter that follows the backslash.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  table['\\'] = '\\';
  table['('] = '(';
  table[')'] = ')';
  table['\r'] = 'r';  // a bare line end inside a string would be read as LF
  table['\n'] = 'n';
  return table;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of eight bytes is below `limit` (at most 0x80), or equals `byte`.
constexpr std::uint64_t anyBelow(std::uint64_t word, unsigned char limit) {
  return (word - kOnes * limit) & ~word & kHighBits;
}
constexpr std::uint64_t anyEqual(std::uint64_t word, unsigned char byte) {
  return anyBelow(word ^ (kOnes * byte), 1);
}

// A control byte (CR and LF among them), a parenthesis or a backslash among eight bytes. Setting
// every byte's lowest bit makes "(" (0x28) and ")" (0x29) the same byte, and no other byte
// becomes 0x29, so one comparison finds either parenthesis.
constexpr bool mayNeedEscape(std::uint64_t word) {
  return (anyBelow(word, 0x20) | anyEqual(word | kOnes, ')') | anyEqual(word, '\\')) != 0;
}
static_assert(mayNeedEscape(0x4141414141412841ull) && mayNeedEscape(0x4141414141414129ull) &&
              mayNeedEscape(0x5C41414141414141ull) && mayNeedEscape(0x410D414141414141ull) &&
              !mayNeedEscape(0x4142434420FDE9FFull));

}  // namespace

std::string colourEscape(unsigned char red, unsigned char green, unsigned char blue) {
  return {kColourEscape, static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)};
}

Timestamp localTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

TPDF::TPDF(io::Sink& sink, Timestamp created, std::uint64_t maxBytes)
    : limit_(sink, maxBytes,
             "el PDF pasaría de 10 GB, más de lo que su tabla de referencias admite"_ansi),
      out_(limit_),
      created_(created),
      pageSize_(pageSizes().front()) {
  offsets_.assign(2, 0);
  content_.reserve(64 * 1024);
  scratch_ = "%PDF-1.3\r\n";
  flushScratch();
}

void TPDF::NewPage(const PageSetup& setup) {
  if (closed_) return;
  if (pagesBegun_ > 0) finishPage();
  placed_.clear();
  pageFonts_.clear();
  fill_.assign(kBlack);
  ++pagesBegun_;

  if (setup.size) pageSize_ = findPageSize(*setup.size);
  if (setup.paper) pageSize_ = *setup.paper;
  if (setup.orientation) orientation_ = *setup.orientation;
  bool landscape = orientation_ == Orientation::Landscape;
  pageWidth_ = (landscape ? pageSize_.height : pageSize_.width) * 72;
  pageHeight_ = (landscape ? pageSize_.width : pageSize_.height) * 72;
  if (setup.linesPerInch)
    linesPerInch_ =
        std::ranges::count(kLinesPerInch, *setup.linesPerInch) ? *setup.linesPerInch : 6;

  std::string_view family = setup.fontFamily.value_or(kFamilies[(font_ - 1) / 4]);
  SetFont(family, setup.fontStyle.value_or((font_ - 1) % 4), setup.fontSize.value_or(fontSize_));
  writtenFont_ = 0;
  writtenSize_ = 0;
  leading_ = 0;
  run_ = Run::None;
}

void TPDF::SetFont(std::string_view family, int style, double size) {
  if (closed_) return;
  int base = equalsUpper(family, "TIMES") ? 1 : equalsUpper(family, "HELVETICA") ? 5 : 9;
  font_ = base + std::clamp(style, 0, 3);
  fontSize_ = size;
  if (std::ranges::find(pageFonts_, font_) == pageFonts_.end()) pageFonts_.push_back(font_);
  if (fontKey_[font_] == 0) {
    fonts_.push_back({font_, ++nextFree_});
    fontKey_[font_] = static_cast<int>(fonts_.size());
  }
}

void TPDF::AtSay(std::string_view text, double top, double left) {
  // Only a leading escape is a colour: a 0xFD further on is the letter it stands for.
  std::string_view colour;
  if (text.size() >= 4 && text[0] == kColourEscape) {
    colour = text.substr(1, 3);
    text.remove_prefix(4);
  }
  Text(colour, text, top, left);
}

// Each line is placed from the one before: the next row at the same margin is only "(...)'",
// which moves down by the leading in force.
void TPDF::Text(std::string_view rgb, std::string_view text, double top, double left) {
  if (closed_) return;
  ensurePage();
  // Blanks at the end draw nothing, a blank text nothing at all, and a colour lasts until
  // another is set: none of them goes out.
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return;
  text = text.substr(0, last + 1);
  enterRun(Run::Text);
  setFill(rgb.size() == 3 ? rgb : kBlack);
  if (font_ != writtenFont_ || fontSize_ != writtenSize_) {
    content_ += "\n/Fo";
    appendWhole(content_, static_cast<unsigned>(fontKey_[font_]));
    content_ += ' ';
    appendHundredths(content_, hundredths(fontSize_));
    content_ += " Tf";
    writtenFont_ = font_;
    writtenSize_ = fontSize_;
  }
  const long long x = hundredths(pointsX(left)), y = hundredths(pointsY(top));
  const long long dx = x - textX_, dy = y - textY_;
  // A reader adds the move to where the line began: taken only where that sum is exactly the
  // number the absolute position would read as, so that no glyph lands a rounding away.
  const double atX = static_cast<double>(x) / 100, atY = static_cast<double>(y) / 100;
  const auto lands = [](double from, long long move, double at) {
    return from + static_cast<double>(move) / 100 == at;
  };
  content_ += '\n';
  if (dx == 0 && dy < 0 && lands(readerY_, dy, atY)) {
    if (-dy != leading_) {
      leading_ = -dy;
      appendHundredths(content_, leading_);
      content_ += " TL";
    }
    content_ += '(';
    appendEscaped(text);
    content_ += ")'";
  } else {
    const bool relative = lands(readerX_, dx, atX) && lands(readerY_, dy, atY);
    if (!relative) content_ += "ET\nBT\n";  // back to the origin
    appendHundredths(content_, relative ? dx : x);
    content_ += ' ';
    appendHundredths(content_, relative ? dy : y);
    content_ += " Td(";
    appendEscaped(text);
    content_ += ")Tj";
  }
  readerX_ = atX;
  readerY_ = atY;
  textX_ = x;
  textY_ = y;
  spillContent();
}

void TPDF::Box(double top, double left, double bottom, double right, double border, double shade,
               std::string_view colour) {
  if (closed_) return;
  ensurePage();
  enterRun(Run::None);
  if (bottom < top) std::swap(top, bottom);
  if (right < left) std::swap(left, right);
  left += kBoxShift;
  right += kBoxShift;
  double x = pointsX(left), y = pointsY(top);
  double width = pointsX(right - left), height = pointsX(bottom - top);

  if (shade > 0) {
    content_ += '\n';
    appendFixed(content_, 1 - shade / 100);
    content_ += " g";
    if (colour.size() == 4 && colour[0] == kColourEscape) {
      for (char component : colour.substr(1)) {
        content_ += ' ';
        content_ += colourComponent(static_cast<unsigned char>(component));
      }
      content_ += " rg";
    }
    content_ += ' ';
    appendRectangle(x, y, width, height);
    content_ += " re f 0 g";
    fill_.assign(kBlack);
  }
  if (border > 0) {
    double bar = pointsX(border);
    const double bars[4][4] = {{x, y, width, bar},
                               {x + width - bar, y, bar, height},
                               {x, y - height + bar, width, bar},
                               {x, y, bar, height}};
    setFill(kBlack);
    for (const auto& b : bars) {
      content_ += '\n';
      appendRectangle(b[0], b[1], b[2], b[3]);
      content_ += " re f";
    }
  }
  spillContent();
}

void TPDF::Bar(double top, double left, double bottom, double right, std::string_view colour) {
  const bool escaped = colour.size() == 4 && colour[0] == kColourEscape;
  Fill(top, left + kBoxShift, bottom, right + kBoxShift, escaped ? colour.substr(1) : kBlack);
}

// Each shape is filled on its own, as a reader snaps a lone rectangle to the pixels. Each edge is
// rounded on its own, so that shapes sharing an edge share it in the file too.
void TPDF::Fill(double top, double left, double bottom, double right, std::string_view rgb) {
  if (closed_) return;
  ensurePage();
  if (bottom < top) std::swap(top, bottom);
  if (right < left) std::swap(left, right);
  const auto rounded = [](double points) { return std::llround(points * 100); };
  const long long x0 = rounded(pointsX(left)), x1 = rounded(pointsX(right));
  const long long y0 = rounded(pointsY(top)), y1 = rounded(pointsY(bottom));
  enterRun(Run::None);
  if (rgb.size() == 3) setFill(rgb);
  content_ += '\n';
  for (long long number : {x0, y0, x1 - x0}) {
    appendHundredths(content_, number);
    content_ += ' ';
  }
  appendHundredths(content_, y1 - y0);  // drawn downwards from the top edge
  content_ += " re f";
  spillContent();
}

void TPDF::Image(const std::string& file, double top, double left, double height, double width) {
  if (closed_) return;
  ensurePage();
  placed_.push_back({file, pointsX(top), pointsX(left), pointsX(height), pointsX(width)});
}

void TPDF::ensurePage() {
  if (pagesBegun_ == 0) NewPage();
}

// Texts share one text object; anything else is drawn outside it.
void TPDF::enterRun(Run run) {
  if (run == run_) return;
  if (run_ == Run::Text) content_ += "\nET";
  if (run == Run::Text) {
    content_ += "\nBT";  // a text object starts at the origin
    textX_ = textY_ = 0;
    readerX_ = readerY_ = 0;
  }
  run_ = run;
}

void TPDF::setFill(std::string_view rgb) {
  if (rgb == fill_) return;
  fill_.assign(rgb);
  content_ += '\n';
  if (rgb == kBlack) {
    content_ += "0 g";
    return;
  }
  for (char component : rgb) {
    content_ += colourComponent(static_cast<unsigned char>(component));
    content_ += ' ';
  }
  content_ += "rg";
}

double TPDF::pointsX(double mm) const { return mm * kPointsPerMillimetre; }
double TPDF::pointsY(double mm) const { return pageHeight_ - mm * kPointsPerMillimetre; }

// Drawn downwards from the top edge: the height goes in negated.
void TPDF::appendRectangle(double x, double y, double width, double height) {
  appendFixed(content_, x);
  content_ += ' ';
  appendFixed(content_, y);
  content_ += ' ';
  appendFixed(content_, width);
  content_ += ' ';
  appendFixed(content_, -height);
}

void TPDF::appendEscaped(std::string_view text) {
  // Report lines seldom hold a byte to escape: test eight at once and copy clean ones whole.
  std::size_t at = 0;
  for (std::uint64_t word; text.size() - at >= sizeof word; at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if (mayNeedEscape(word)) break;
  }
  content_.append(text.data(), at);
  std::size_t run = at;
  for (std::size_t i = at; i < text.size(); ++i) {
    char escape = kEscapes[static_cast<unsigned char>(text[i])];
    if (!escape) continue;
    content_.append(text, run, i - run);
    content_ += '\\';
    content_ += escape;
    run = i + 1;
  }
  content_.append(text, run);
}

}  // namespace folio::pdf
