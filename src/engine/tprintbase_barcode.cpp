// Drawn barcodes: the symbology's bar pattern painted as one filled rectangle per bar, adjacent
// modules merged, through the back-end's PrintBarcodeX, in millimetres from the page's top-left
// corner.
#include <optional>
#include <string>
#include <string_view>

#include "barcode/bars.h"
#include "barcode/drawn_types.h"
#include "barcode/symbology.h"
#include "barcode/text_rules.h"
#include "engine/messages.h"
#include "engine/points.h"
#include "engine/tprintbase.h"
#include "platform/ascii.h"
#include "ui/ui.h"

namespace folio::engine {
namespace {

constexpr Colour kBarColour{1, 1, 1};
constexpr double kDefaultModule = 0.5;   // millimetres
constexpr double kDefaultHeight = 10;    // millimetres
constexpr double kBarcodeFontSize = 10;  // the column width of barcodes, whatever the text size
constexpr double kDigitBarShare = 0.9;   // EAN/UPC digit bars; the guard bars get the full height

struct Placement {
  double top;
  double left;
  const Colour& colour;
  bool horizontal;
  std::optional<double> module;
  double height;
};

// EAN and UPC draw the whole symbol with shorter bars, then the guards alone at full height
// over it, so that the guard bars stand out below (or, drawn sideways, to the right).
void drawWithGuards(TPRINTBASE& engine, std::string_view symbol, std::string_view guards,
                    const Placement& at) {
  engine.Go_Code(symbol, at.top, at.left, at.horizontal, at.colour, at.module,
                 kDigitBarShare * at.height);
  engine.Go_Code(guards, at.top, at.left, at.horizontal, at.colour, at.module, at.height);
}

using barcode::Check;
using barcode::Symbology;

// How each symbology is drawn: its bar pattern from the text (and, for Code 128, the start
// set), the guard bars that EAN and UPC draw again at full height, and the message of an
// encoder that refuses the text.
struct SymbologyDrawing {
  Symbology symbology;
  std::string (*pattern)(std::string_view text, std::string_view set);
  std::string (*guards)();  // nullptr: the pattern alone, at full height
  std::optional<Message> refused;
};

// clang-format off
constexpr SymbologyDrawing kDrawings[] = {
    {Symbology::Code128,       [](auto text, auto set) { return barcode::CODE128(text, set); },
                               nullptr, Message::C128Sets},
    {Symbology::Code39,        [](auto text, auto) { return barcode::CODE3_9(text, Check::With); },
                               nullptr, {}},
    {Symbology::Ean8,          [](auto text, auto) { return barcode::UPC(text, 7); },
                               [] { return barcode::EAN13BL(8); }, {}},
    {Symbology::Ean13,         [](auto text, auto) { return barcode::EAN13(text); },
                               [] { return barcode::EAN13BL(12); }, {}},
    {Symbology::Interleaved25, [](auto text, auto) { return barcode::INT25(text, Check::With); },
                               nullptr, {}},
    {Symbology::UpcA,          [](auto text, auto) { return barcode::UPC(text, 11); },
                               barcode::UPCABL, {}},
    {Symbology::Ean5,          [](auto text, auto) { return barcode::SUP5(text); },
                               nullptr, {}},
    {Symbology::Codabar,       [](auto text, auto) { return barcode::CODABAR(text); },
                               nullptr, {}},
    {Symbology::Industrial25,  [](auto text, auto) { return barcode::IND25(text, Check::With); },
                               nullptr, {}},
    {Symbology::Matrix25,      [](auto text, auto) { return barcode::MAT25(text, Check::With); },
                               nullptr, {}},
};
// clang-format on

// Draws `text` as `symbology` at `at`; a text its encoder refuses is said in a box instead.
TPRINTBASE& drawSymbology(TPRINTBASE& engine, Symbology symbology, std::string_view text,
                          std::string_view set, const Placement& at) {
  for (const SymbologyDrawing& drawing : kDrawings) {
    if (drawing.symbology != symbology) continue;
    const std::string pattern = drawing.pattern(text, set);
    if (pattern.empty() && drawing.refused) {
      gui::reportFailure("", message(*drawing.refused));
    } else if (drawing.guards) {
      drawWithGuards(engine, pattern, drawing.guards(), at);
    } else {
      engine.Go_Code(pattern, at.top, at.left, at.horizontal, at.colour, at.module, at.height);
    }
  }
  return engine;
}

}  // namespace

// PrintBarcode goes straight to the table, as the symbology operations below do: no back-end
// draws a symbology its own way.
TPRINTBASE& TPRINTBASE::PrintBarcode(double nRow, double nCol, std::string cBarcode,
                                     std::string cType, std::optional<Colour> barColour,
                                     std::optional<bool> lHorz, std::optional<double> nWidth,
                                     std::optional<double> nHeight) {
  const std::string text = platform::upperAscii(cBarcode);
  updateGeometry(kBarcodeFontSize);
  // No margins: a barcode sits where the caller's row and column put it.
  const double top = rowMm(nRow);
  const double left = columnMm(nCol);

  const barcode::DrawnType* type = barcode::findDrawnType(cType);
  if (type == nullptr) return *this;
  const Colour colour = barColour.value_or(kBarColour);
  return drawSymbology(
      *this, type->symbology, text, type->code128Set,
      {top, left, colour, lHorz.value_or(true), nWidth, nHeight.value_or(kDefaultHeight)});
}

TPRINTBASE& TPRINTBASE::Code128(double nTop, double nLeft, std::string_view cBarcode,
                                std::string_view cSet, const Colour& colour, bool lHorz,
                                std::optional<double> nWidth, double nHeight) {
  return drawSymbology(*this, Symbology::Code128, cBarcode, cSet,
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Code3_9(double nTop, double nLeft, std::string_view cBarcode,
                                const Colour& colour, bool lHorz, std::optional<double> nWidth,
                                double nHeight) {
  return drawSymbology(*this, Symbology::Code39, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Ean13(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  return drawSymbology(*this, Symbology::Ean13, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Ean8(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  return drawSymbology(*this, Symbology::Ean8, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Upca(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  return drawSymbology(*this, Symbology::UpcA, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Int25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  return drawSymbology(*this, Symbology::Interleaved25, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Sup5(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  return drawSymbology(*this, Symbology::Ean5, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Codabar(double nTop, double nLeft, std::string_view cBarcode,
                                const Colour& colour, bool lHorz, std::optional<double> nWidth,
                                double nHeight) {
  return drawSymbology(*this, Symbology::Codabar, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Ind25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  return drawSymbology(*this, Symbology::Industrial25, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::Mat25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  return drawSymbology(*this, Symbology::Matrix25, cBarcode, {},
                       {nTop, nLeft, colour, lHorz, nWidth, nHeight});
}

TPRINTBASE& TPRINTBASE::PrintFontFormBarcode(double nRow, double nCol,
                                             const barcode::FontFormBars& bars, double nWidth,
                                             double nSize) {
  if (bars.pattern.empty()) return *this;
  updateGeometry(nSize);  // the columns of the font's text, as PrintData would place it
  const double height = nSize * kMillimetresPerPoint;
  // Where the font's glyphs would stand, placed by their top edge: at the top of the field's
  // row, the bars running down into the rows the report leaves free below it, never up into
  // its label. The PDF, whose texts stand on their row, takes the same place on the paper.
  const double top = rowMm(nTMargin + nRow);
  const double left = columnMm(nLMargin + nCol);
  if (bars.guards.empty()) {
    Go_Code(bars.pattern, top, left, true, kBarColour, nWidth, height);
  } else {
    drawWithGuards(*this, bars.pattern, bars.guards, {top, left, kBarColour, true, nWidth, height});
  }
  return *this;
}

void TPRINTBASE::Go_Code(std::string_view cPattern, double nTop, double nLeft, bool lHorz,
                         const Colour& colour, std::optional<double> nWidth, double nLength) {
  const double module = barcode::moduleOnDotGrid(nWidth.value_or(kDefaultModule));
  const barcode::BarLayout at{nTop, nLeft, module, nLength, lHorz};
  barcode::forEachBar(cPattern, at, [&](const barcode::BarRect& bar) {
    PrintBarcodeX(bar.top, bar.left, bar.bottom, bar.right, colour);
  });
}

}  // namespace folio::engine
