#include "engine/backends/sheets/html_sheet.h"

#include <array>
#include <charconv>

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

// Text and double-quoted attribute values alike: the characters that could end or open markup.
void appendEscaped(std::string& out, std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      default: continue;
    }
    out.append(text.substr(run, i - run));
    out += entity;
    run = i + 1;
  }
  out.append(text.substr(run));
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
  out_.clear();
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
  sink_.write(out_);
}

void HtmlSheet::end() { sink_.write(kEnd); }

void HtmlSheet::appendCell(const SheetCell* cell, std::span<const PlacedPicture> pictures) {
  std::string style;
  if (cell) {
    if (cell->font) appendFontFamily(style, *cell->font);
    if (cell->size) appendPoints(style, *cell->size);
    if (cell->bold) style += "font-weight:bold;";
    if (cell->italic) style += "font-style:italic;";
    if (cell->alignment == CellAlignment::Right) style += "text-align:right;";
    if (cell->alignment == CellAlignment::Centre) style += "text-align:center;";
  }
  if (!pictures.empty()) style += "position:relative;";
  out_ += "<td";
  if (!style.empty()) {
    style.pop_back();
    out_ += " style=\"" + style + "\"";
  }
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
