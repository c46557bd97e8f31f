#include "engine/backends/sheets/html_sheet.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace folio::engine {
namespace {

constexpr std::string_view kHead1 =
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>";
constexpr std::string_view kHead2 =
    "</title>\r\n<style>td{padding:0 .4em;vertical-align:top}tr{height:1.2em}</style>\r\n"
    "</head>\r\n<body>\r\n<table style=\"border-collapse:collapse;white-space:pre;";
constexpr std::string_view kEnd = "</table>\r\n</body>\r\n</html>\r\n";
// A row without texts still has a cell: a table row must.
constexpr std::string_view kEmptyRow = "<tr><td></td></tr>\r\n";

// What a browser without the job's face draws instead: the Liberation face of the same metrics,
// then the generic family, so that the columns stay lined up where they were.
struct FaceFallback {
  std::string_view face;  // upper case
  std::string_view fallback;
};
constexpr std::array<FaceFallback, 3> kFallbacks{{
    {"COURIER NEW", ", 'Liberation Mono', monospace"},
    {"ARIAL", ", 'Liberation Sans', sans-serif"},
    {"TIMES NEW ROMAN", ", 'Liberation Serif', serif"},
}};

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void appendBase64(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) out += kBase64[(group >> shift) & 0x3F];
  }
  if (i == bytes.size()) return;
  const unsigned group = at(i) << 16 | (i + 1 < bytes.size() ? at(i + 1) << 8 : 0);
  out += kBase64[group >> 18];
  out += kBase64[(group >> 12) & 0x3F];
  out += i + 1 < bytes.size() ? kBase64[(group >> 6) & 0x3F] : '=';
  out += '=';
}

// The entity of a character that could end or open markup, in text and in double-quoted
// attribute values alike; empty for any other.
constexpr std::array<std::string_view, 256> kEntities = [] {
  std::array<std::string_view, 256> table{};
  table['&'] = "&amp;";
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['"'] = "&quot;";
  return table;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any of eight bytes equals `byte`.
constexpr bool anyEqual(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

// A byte that has an entity among eight.
constexpr bool mayNeedEntity(std::uint64_t word) {
  return anyEqual(word, '&') || anyEqual(word, '<') || anyEqual(word, '>') || anyEqual(word, '"');
}
static_assert(mayNeedEntity(0x4141414141412641ull) && mayNeedEntity(0x3C41414141414141ull) &&
              !mayNeedEntity(0x4142434420C3B141ull));

void appendEscaped(std::string& out, std::string_view text) {
  // Report text seldom holds one: eight bytes are tested at once and clean ones pass whole.
  std::size_t clean = 0;
  for (std::uint64_t word; text.size() - clean >= sizeof word; clean += sizeof word) {
    std::memcpy(&word, text.data() + clean, sizeof word);
    if (mayNeedEntity(word)) break;
  }
  std::size_t run = 0;
  for (std::size_t i = clean; i < text.size(); ++i) {
    const std::string_view entity = kEntities[static_cast<unsigned char>(text[i])];
    if (entity.empty()) continue;
    out.append(text, run, i - run);
    out += entity;
    run = i + 1;
  }
  out.append(text, run);
}

// A font name as a quoted CSS string, with its fallbacks, inside an attribute value.
void appendFontFamily(std::string& out, std::string_view name) {
  std::string quoted = "font-family:'";
  std::string upper;
  for (char c : name) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
    upper += platform::upper1252(c);  // the ASCII letters of the names looked for
  }
  quoted += "'";
  for (const FaceFallback& known : kFallbacks)
    if (upper == known.face) quoted += known.fallback;
  quoted += ';';
  appendEscaped(out, quoted);
}

void appendPoints(std::string& out, double size) {
  char number[32];
  out += "font-size:";
  out.append(number, std::to_chars(number, number + sizeof number, size).ptr);
  out += "pt;";
}

// A place or size in points, to a hundredth.
void appendLength(std::string& out, std::string_view property, double points) {
  char number[32];
  out += property;
  out += ':';
  out.append(
      number,
      std::to_chars(number, number + sizeof number, points, std::chars_format::fixed, 2).ptr);
  out += "pt;";
}

}  // namespace

HtmlSheet::HtmlSheet(io::Sink& sink, std::string_view title, const SheetFont& font) : sink_(sink) {
  std::string head(kHead1);
  appendEscaped(head, title);
  head += kHead2;
  appendFontFamily(head, font.name);
  appendPoints(head, font.size);
  head += "\">\r\n";
  sink_.write(head);
}

void HtmlSheet::row(std::size_t number, std::span<const SheetCell> cells,
                    std::span<const PlacedPicture> pictures) {
  for (; written_ + 1 < number; ++written_) out_ += kEmptyRow;
  written_ = number;
  out_ += "<tr>";
  if (cells.empty()) {
    appendCell(nullptr, pictures);
  } else {
    for (std::size_t i = 0; i < cells.size(); ++i)
      appendCell(&cells[i], i == 0 ? pictures : std::span<const PlacedPicture>{});
  }
  out_ += "</tr>\r\n";
  // Rows go out in blocks, not one write each.
  if (out_.size() >= kBlock) flush();
}

void HtmlSheet::end() {
  out_ += kEnd;
  flush();
}

void HtmlSheet::flush() {
  sink_.write(out_);
  out_.clear();
}

// The style is written in place: no text of its own for each cell.
void HtmlSheet::appendCell(const SheetCell* cell, std::span<const PlacedPicture> pictures) {
  out_ += "<td";
  const std::size_t bare = out_.size();
  out_ += " style=\"";
  const std::size_t styleStart = out_.size();
  if (cell) {
    if (cell->font) appendFontFamily(out_, *cell->font);
    if (cell->size) appendPoints(out_, *cell->size);
    if (cell->bold) out_ += "font-weight:bold;";
    if (cell->italic) out_ += "font-style:italic;";
    if (cell->alignment == CellAlignment::Right) out_ += "text-align:right;";
    if (cell->alignment == CellAlignment::Centre) out_ += "text-align:center;";
  }
  if (!pictures.empty()) out_ += "position:relative;";
  if (out_.size() == styleStart)
    out_.resize(bare);
  else
    out_.back() = '"';  // the last declaration's ";" closes the attribute
  out_ += '>';
  for (const PlacedPicture& placed : pictures) {
    // Out of the flow, over the rows it spans: the cell's text and the rows keep their place.
    out_ += "<img style=\"position:absolute;";
    appendLength(out_, "left", placed.left);
    appendLength(out_, "top", placed.top);
    if (placed.width > 0) appendLength(out_, "width", placed.width);
    if (placed.height > 0) appendLength(out_, "height", placed.height);
    out_.pop_back();
    out_ += "\" alt=\"\" src=\"data:";
    out_ += placed.picture->mimeType;
    out_ += ";base64,";
    appendBase64(out_, placed.picture->bytes);
    out_ += "\">";
  }
  if (cell) appendEscaped(out_, cell->text);
  out_ += "</td>";
}

}  // namespace folio::engine
