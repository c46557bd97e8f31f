// THBPRINTER, the default output: the report on a desktop printer (a CUPS queue), drawn page
// by page in millimetres from the paper's edge, or recorded for a preview from which the
// user prints. Texts go through four font slots (regular, bold, italic, bold italic) and are
// placed by their top edge until an alignment is set, by their baseline from then on, as the
// printing kit this output was made for does on Windows. Rectangles hide what lies under
// them: their interior is painted with the white brush.
#include <cctype>
#include <cmath>

#include "engine/backends/backends.h"
#include "engine/backends/printers/desktop_job.h"
#include "engine/messages.h"
#include "platform/ansi_text.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/job_attributes.h"

namespace folio::engine {
namespace {

constexpr gui::Rgb kWhite{255, 255, 255};
constexpr double kRoundCorner = 10;  // the corner ellipse of a rounded box, mm

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The kit's named fonts: a name defined again keeps its first definition; a modification
// changes face, size and angle and switches on the styles it is given.
class FontSlots {
 public:
  void define(std::string_view name, std::string face, double points, bool bold, bool italic) {
    if (find(name)) return;
    slots_.push_back({std::string(name), {std::move(face), points, bold, italic, 0}});
  }
  const gui::FontSpec& modify(std::string_view name, const std::string& face, double points,
                              double angle, bool boldOn, bool italicOn) {
    gui::FontSpec* font = find(name);
    if (!font) {
      define(name, face, points, false, false);
      font = find(name);
    }
    font->face = face;
    font->points = points;
    font->angle = angle;
    font->bold |= boldOn;
    font->italic |= italicOn;
    return *font;
  }

 private:
  struct Slot {
    std::string name;
    gui::FontSpec font;
  };
  gui::FontSpec* find(std::string_view name) {
    for (auto& slot : slots_)
      if (sameName(slot.name, name)) return &slot.font;
    return nullptr;
  }
  std::vector<Slot> slots_;
};

class THBPRINTER final : public TPRINTBASE {
 protected:
  void InitX() override {
    printers_ = sortedPrinters();
    for (auto& printer : printers_.printers) {
      aPrinters.push_back(printer.name);
      aPorts.push_back(printer.deviceUri);
    }
    printerDefault_ = platform::defaultPrinter();
    error_ = aPrinters.empty();
    cPrintLibrary = "HBPRINTER";
  }

  void SelPrinterX(bool lSelect, bool lPreview, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>& cPrinter, std::optional<int> nQuality,
                   std::optional<int> nBin) override;
  std::string GetDefPrinterX() override { return printerDefault_; }

  void BeginDocX() override {
    SetPreviewSize(2);
    gui::DocumentSetup document{setup_,
                                Cargo,
                                preview_ ? gui::Destination::Preview : gui::Destination::Printer,
                                previewScale_,
                                {}};
    if (std::string failure; !job_.start(document, failure)) failOutput(failure);
    job_.setOemText(oemText);
    fonts_.define("F0", "Courier New", 10, false, false);
    fonts_.define("F1", "Courier New", 10, true, false);
    fonts_.define("F2", "Courier New", 10, false, true);
    fonts_.define("F3", "Courier New", 10, true, true);
  }

  void SetPreviewSizeX(double nScale) override {
    previewScale_ = nScale;
    job_.setPreviewScale(nScale);
  }

  void BeginPageX() override { job_.beginPage(); }
  void EndPageX() override { job_.endPage(); }

  void EndDocX() override {
    if (std::string failure; !job_.finish(failure)) failOutput(failure);
  }

  void ReleaseX() override { job_.release(); }

  void PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont, double nSize,
                  bool lBold, const Colour& aColor, const std::string& cAlign, double,
                  const std::string& cText, bool lItalic, double nAngle) override;

  void PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                   const std::string& cImage) override {
    std::string file = platform::resolvePath(cImage);
    if (cUnits == "MM") {
      job_.canvas().picture(nRow, nCol, nToRow - nRow, nToCol - nCol, file);
      return;
    }
    // In rows and columns the size is converted as a position is, and ends three columns short.
    job_.canvas().picture(rowMm(nRow), columnMm(nCol), rowMm(nToRow - nRow),
                          columnMm(nToCol - nCol - 3), file);
  }

  void PrintLineX(double nRow, double nCol, double nToRow, double nToCol, const Colour& colour,
                  double nWidth) override {
    modifyPen(nWidth * 10, colour);
    job_.canvas().line(rowMm(nRow), columnMm(nCol), rowMm(nToRow), columnMm(nToCol), pen_);
  }

  void PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol, const Colour& colour,
                       double nWidth) override {
    modifyPen(nWidth * 10, colour);
    job_.canvas().rectangle(rowMm(nRow), columnMm(nCol), rowMm(nToRow), columnMm(nToCol), pen_,
                            kWhite);
  }

  void PrintRoundRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                            const Colour& colour, double nWidth) override {
    modifyPen(nWidth * 10, colour);
    job_.canvas().roundRectangle(rowMm(nRow), columnMm(nCol), rowMm(nToRow), columnMm(nToCol),
                                 kRoundCorner, kRoundCorner, pen_, kWhite);
  }

  void SetColorX() override { modifyPen(nwPen, aColor); }

  bool showsBarcodeFont(std::string_view family) override { return job_.showsBarcodeFont(family); }

  void PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                     const Colour& colour) override {
    const double top = job_.onPaper(nTop, nBottom - nTop, (nTop - nvFij) / nmVer, nmVer, nvFij);
    job_.canvas().fillRectangle(top, nLeft, top + (nBottom - nTop), nRight, colour);
  }

 private:
  // The kit's pen width is in device units, of which it takes the whole part; 0 is the
  // thinnest line the device draws.
  void modifyPen(double deviceUnits, const Colour& colour) {
    pen_.width = std::floor(std::max(deviceUnits, 0.0)) * 25.4 / gui::kDeviceDpi;
    pen_.colour = colour;
  }

  bool selectPrinter(const std::optional<std::string>& name);

  platform::PrinterList printers_;
  gui::PageSetup setup_;
  DesktopJob job_;
  FontSlots fonts_;
  gui::PenSpec pen_;
  std::string printerDefault_;
  bool error_ = false;
  bool preview_ = false;
  bool baseline_ = false;  // an alignment has been set: texts hang from their baseline
  double previewScale_ = 2;
};

// On Windows the kit's dialog said what was wrong; here the one box must say it, with the
// printers that do exist or the print server that did not answer.
bool THBPRINTER::selectPrinter(const std::optional<std::string>& name) {
  const std::string& title = message(Message::ErrorTitle);
  if (error_) {
    refuseJob(title, platform::printersSaid(printers_));
    return false;
  }
  if (!name) {
    if (printerDefault_.empty())
      refuseJob(title, "no hay impresora predeterminada; " + platform::printersSaid(printers_));
    setup_.printer = printerDefault_;
    return !printerDefault_.empty();
  }
  if (name->empty()) {
    gui::PrintingLayer* layer = gui::printingLayer();
    auto choice = layer ? layer->printDialog(setup_) : std::nullopt;
    if (!choice) {
      jobCancelled("no se eligió impresora"_ansi);
      return false;
    }
    setup_.printer = choice->printer;
    setup_.copies = choice->copies;
    setup_.collate = choice->collate;
    return true;
  }
  if (!platform::printerInfo(*name).found) {
    refuseJob(title, "la impresora " + *name + " no existe; " + platform::printersSaid(printers_));
    return false;
  }
  setup_.printer = *name;
  return true;
}

void THBPRINTER::SelPrinterX(bool lSelect, bool lPreview, bool lLandscape,
                             std::optional<int> nPaperSize,
                             const std::optional<std::string>& printer, std::optional<int> nQuality,
                             std::optional<int> nBin) {
  std::optional<std::string> name = printer;
  if (!name && lSelect) name = "";
  if (!selectPrinter(name)) return;  // lPrError is set, and the cause said
  preview_ = lPreview;
  fonts_.define("f0", cFontName, nFontSize, false, false);
  fonts_.define("f1", cFontName, nFontSize, true, false);
  modifyPen(nwPen, aColor);
  setup_.orientation = lLandscape ? gui::Orientation::Landscape : gui::Orientation::Portrait;
  gui::PrintingLayer* layer = gui::printingLayer();
  if (nPaperSize) {
    if (layer && layer->mediaName(*nPaperSize))
      setup_.paper = nPaperSize;
    else
      platform::diagnostic("papel " + std::to_string(*nPaperSize) +
                           " desconocido: queda el de la impresora");
  }
  if (nQuality) setup_.quality = nQuality;
  if (nBin) {
    if (!platform::mediaSourceKeyword(*nBin))
      platform::diagnostic("bandeja " + std::to_string(*nBin) +
                           " sin equivalente en CUPS: queda la de la impresora");
    setup_.bin = nBin;
  }
}

void THBPRINTER::PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont,
                            double nSize, bool lBold, const Colour& colour,
                            const std::string& cAlign, double, const std::string& cText,
                            bool lItalic, double nAngle) {
  const gui::FontSpec* font = &fonts_.modify("F0", cFont, nSize, nAngle, false, false);
  if (lBold) font = &fonts_.modify("F1", cFont, nSize, nAngle, true, false);
  if (lItalic)
    font = lBold ? &fonts_.modify("F3", cFont, nSize, nAngle, true, true)
                 : &fonts_.modify("F2", cFont, nSize, nAngle, false, true);

  const bool right = cAlign.starts_with("R");
  const gui::VAlign hanging = baseline_ ? gui::VAlign::Baseline : gui::VAlign::Top;
  if (cUnits == "MM") {
    gui::TextAnchor anchor{gui::HAlign::Left, hanging};
    if (right) anchor = {gui::HAlign::Right, gui::VAlign::Baseline};
    if (cAlign.starts_with("C")) anchor = {gui::HAlign::Centre, gui::VAlign::Baseline};
    job_.text(nRow, nCol, cText, *font, colour, anchor, nUnitsLin);
    return;
  }
  gui::TextAnchor anchor{gui::HAlign::Left, hanging};
  double left = columnMm(nCol);
  if (right) {
    baseline_ = true;  // SetTextAlign(2) ... SetTextAlign(0)
    anchor = {gui::HAlign::Right, gui::VAlign::Baseline};
    left += double(cText.size()) * nmHor;
  }
  const double top =
      job_.onPaper(cText, rowMm(nRow), DesktopJob::reachBelow(*font, anchor), nRow, nmVer, nvFij);
  job_.text(top, left, cText, *font, colour, anchor, nmVer);
}

}  // namespace

std::unique_ptr<TPRINTBASE> makeHbPrinter(std::string_view) {
  return std::make_unique<THBPRINTER>();
}

}  // namespace folio::engine
