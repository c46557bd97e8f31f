// Drawn barcodes: the symbology's bar pattern painted as one filled rectangle per bar, adjacent
// modules merged, through the back-end's PrintBarcodeX, in millimetres from the page's top-left
// corner.
#include <string>

#include "barcode/bars.h"
#include "barcode/drawn_types.h"
#include "barcode/symbology.h"
#include "barcode/text_rules.h"
#include "engine/messages.h"
#include "engine/points.h"
#include "engine/tprintbase.h"
#include "ui/ui.h"
#include "platform/ascii.h"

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

}  // namespace

TPRINTBASE& TPRINTBASE::PrintBarcode(double nRow, double nCol, std::string cBarcode,
                                     std::string cType, std::optional<Colour> barColour,
                                     std::optional<bool> lHorz, std::optional<double> nWidth,
                                     std::optional<double> nHeight) {
  const std::string text = platform::upperAscii(cBarcode);
  updateGeometry(kBarcodeFontSize);
  // No margins: a barcode sits where the caller's row and column put it.
  const double top = nRow * nmVer + nvFij;
  const double left = nCol * nmHor + 2 * nhFij;

  const barcode::DrawnType* type = barcode::findDrawnType(cType);
  if (type == nullptr) return *this;
  const Colour colour = barColour.value_or(kBarColour);
  const bool horizontal = lHorz.value_or(true);
  const double height = nHeight.value_or(kDefaultHeight);

  using barcode::Symbology;
  switch (type->symbology) {
    case Symbology::Code128:
      return Code128(top, left, text, type->code128Set, colour, horizontal, nWidth, height);
    case Symbology::Code39: return Code3_9(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Ean8: return Ean8(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Ean13: return Ean13(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Interleaved25:
      return Int25(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::UpcA: return Upca(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Ean5: return Sup5(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Codabar: return Codabar(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Industrial25: return Ind25(top, left, text, colour, horizontal, nWidth, height);
    case Symbology::Matrix25: return Mat25(top, left, text, colour, horizontal, nWidth, height);
  }
  return *this;
}

TPRINTBASE& TPRINTBASE::Code128(double nTop, double nLeft, std::string_view cBarcode,
                                std::string_view cSet, const Colour& colour, bool lHorz,
                                std::optional<double> nWidth, double nHeight) {
  const std::string pattern = barcode::CODE128(cBarcode, cSet);
  if (pattern.empty()) {
    gui::reportFailure("", message(Message::C128Sets));
    return *this;
  }
  Go_Code(pattern, nTop, nLeft, lHorz, colour, nWidth, nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Code3_9(double nTop, double nLeft, std::string_view cBarcode,
                                const Colour& colour, bool lHorz, std::optional<double> nWidth,
                                double nHeight) {
  Go_Code(barcode::CODE3_9(cBarcode, barcode::Check::With), nTop, nLeft, lHorz, colour, nWidth,
          nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Ean13(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  drawWithGuards(*this, barcode::EAN13(cBarcode), barcode::EAN13BL(12),
                 {nTop, nLeft, colour, lHorz, nWidth, nHeight});
  return *this;
}

TPRINTBASE& TPRINTBASE::Ean8(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  drawWithGuards(*this, barcode::UPC(cBarcode, 7), barcode::EAN13BL(8),
                 {nTop, nLeft, colour, lHorz, nWidth, nHeight});
  return *this;
}

TPRINTBASE& TPRINTBASE::Upca(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  drawWithGuards(*this, barcode::UPC(cBarcode, 11), barcode::UPCABL(),
                 {nTop, nLeft, colour, lHorz, nWidth, nHeight});
  return *this;
}

TPRINTBASE& TPRINTBASE::Int25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  Go_Code(barcode::INT25(cBarcode, barcode::Check::With), nTop, nLeft, lHorz, colour, nWidth,
          nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Sup5(double nTop, double nLeft, std::string_view cBarcode,
                             const Colour& colour, bool lHorz, std::optional<double> nWidth,
                             double nHeight) {
  Go_Code(barcode::SUP5(cBarcode), nTop, nLeft, lHorz, colour, nWidth, nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Codabar(double nTop, double nLeft, std::string_view cBarcode,
                                const Colour& colour, bool lHorz, std::optional<double> nWidth,
                                double nHeight) {
  Go_Code(barcode::CODABAR(cBarcode), nTop, nLeft, lHorz, colour, nWidth, nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Ind25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  Go_Code(barcode::IND25(cBarcode, barcode::Check::With), nTop, nLeft, lHorz, colour, nWidth,
          nHeight);
  return *this;
}

TPRINTBASE& TPRINTBASE::Mat25(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& colour, bool lHorz, std::optional<double> nWidth,
                              double nHeight) {
  Go_Code(barcode::MAT25(cBarcode, barcode::Check::With), nTop, nLeft, lHorz, colour, nWidth,
          nHeight);
  return *this;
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
