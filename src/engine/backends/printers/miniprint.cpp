// TMINIPRINT, the second desktop-printer output (/LOOK2): the report on a CUPS queue through
// a leaner printing kit that keeps its job state apart from the engine. It configures the
// printer itself and refuses the job, with the kit's warning, when the printer cannot be
// opened or does not take a property asked of it (the print quality is always asked: medium
// unless the caller says otherwise). Shapes are outlines only, texts always horizontal and
// placed by their top edge, positions whole thousandths of an inch.
#include <algorithm>
#include <cmath>

#include "engine/backends/backends.h"
#include "engine/backends/printers/desktop_job.h"
#include "engine/messages.h"
#include "platform/ansi_text.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/job_attributes.h"
#include "ui/page_files.h"
#include "ui/ui.h"

namespace folio::engine {
namespace {

constexpr int kDefaultQuality = -3;  // DMRES_MEDIUM
constexpr std::string_view kOpenFailed = "Printer Configuration Failed! (001)";

std::string propertyRefused(std::string_view property) {
  return "Printer Configuration Failed: " + std::string(property) +
         " Property Not Supported By Selected Printer";
}

template <typename T>
bool listed(const std::vector<T>& supported, const T& value) {
  return supported.empty() || std::ranges::find(supported, value) != supported.end();
}

// The kit keeps positions in whole thousandths of an inch, the fraction dropped.
double mils(double mm) { return std::floor(mm / 25.4 * 1000) * 25.4 / 1000; }

// Outside the class, so that clang can default-construct it inside the class's own members.
struct JobState {
  gui::PageSetup setup;
  bool preview = false;
  std::string timeStamp;
  int pageCount = 0;
};

class TMINIPRINT final : public TPRINTBASE {
 protected:
  void InitX() override {
    state_.emplace();
    printers_ = sortedPrinters();
    for (auto& printer : printers_.printers) aPrinters.push_back(printer.name);
    cPrintLibrary = "MINIPRINT";
  }

  void SelPrinterX(bool lSelect, bool lPreview, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>& cPrinter, std::optional<int> nQuality,
                   std::optional<int> nBin) override;
  std::string GetDefPrinterX() override { return platform::defaultPrinter(); }

  void BeginDocX() override {
    if (!state_) return;
    state_->pageCount = 0;
    gui::DocumentSetup document{
        state_->setup, Cargo,
        state_->preview ? gui::Destination::Preview : gui::Destination::Printer, 2,
        state_->timeStamp};
    if (std::string failure; !job_.start(document, failure)) failOutput(failure);
    job_.setOemText(oemText);
  }

  void BeginPageX() override {
    if (state_) ++state_->pageCount;
    job_.beginPage();
  }
  void EndPageX() override { job_.endPage(); }

  void EndDocX() override {
    if (std::string failure; !job_.finish(failure)) failOutput(failure);
  }

  void ReleaseX() override {
    job_.release();
    state_.reset();
  }

  void PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont, double nSize,
                  bool lBold, const Colour& colour, const std::string& cAlign, double,
                  const std::string& cText, bool lItalic, double) override {
    gui::FontSpec font{cFont, nSize, lBold, lItalic, 0};
    gui::HAlign align = gui::HAlign::Left;
    double at = columnMm(nCol);
    if (cAlign.starts_with("R")) {
      align = gui::HAlign::Right;
      if (cUnits != "MM") at += double(cText.size()) * nmHor;
    } else if (cAlign.starts_with("C") && cUnits == "MM") {
      align = gui::HAlign::Centre;
    }
    const gui::TextAnchor anchor{align, gui::VAlign::Top};
    double top = rowMm(nRow);
    if (cUnits != "MM")
      top = job_.onPaper(cText, top, DesktopJob::reachBelow(font, anchor), nRow, nmVer, nvFij);
    job_.text(mils(top), mils(at), cText, font, colour, anchor, cUnits == "MM" ? nUnitsLin : nmVer);
  }

  void PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                   const std::string& cImage) override {
    std::string file = platform::resolvePath(cImage);
    if (cUnits == "MM") {
      draw().picture(mils(nRow), mils(nCol), mils(nToRow - nRow), mils(nToCol - nCol), file);
      return;
    }
    draw().picture(mils(rowMm(nRow)), mils(columnMm(nCol)),
                   mils((nToRow + 0.5 - nRow) * nmVer + nvFij),
                   mils((nToCol - nCol - 1) * nmHor + nhFij), file);
  }

  void PrintLineX(double nRow, double nCol, double nToRow, double nToCol, const Colour& colour,
                  double nWidth) override {
    draw().line(Y(nRow), X(nCol), Y(nToRow), X(nToCol), {nWidth, colour});
  }

  void PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol, const Colour& colour,
                       double nWidth) override {
    draw().rectangle(Y(nRow), X(nCol), Y(nToRow), X(nToCol), {nWidth, colour}, std::nullopt);
  }

  void PrintRoundRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                            const Colour& colour, double nWidth) override {
    double y1 = Y(nRow), x1 = X(nCol), y2 = Y(nToRow), x2 = X(nToCol);
    double corner = (std::abs(x2 - x1) + std::abs(y2 - y1)) / 20;
    draw().roundRectangle(y1, x1, y2, x2, corner, corner, {nWidth, colour}, std::nullopt);
  }

  bool showsBarcodeFont(std::string_view family) override { return job_.showsBarcodeFont(family); }

  void PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                     const Colour& colour) override {
    const double top = job_.onPaper(nTop, nBottom - nTop, (nTop - nvFij) / nmVer, nmVer, nvFij);
    draw().fillRectangle(mils(top), mils(nLeft), mils(top + (nBottom - nTop)), mils(nRight),
                         colour);
  }

 private:
  // The job-wide state the kit shares with the back-end, from InitX to ReleaseX.
  double Y(double row) const { return mils(rowMm(row)); }
  double X(double column) const { return mils(columnMm(column)); }
  gui::PageCanvas& draw() { return job_.canvas(); }

  std::string choosePrinter();
  bool configure(gui::PageSetup& setup);

  std::optional<JobState> state_;
  platform::PrinterList printers_;
  DesktopJob job_;
};

// The kit's own dialog: the printers in sorted order, the default one preselected.
std::string TMINIPRINT::choosePrinter() {
  const std::string fallback = platform::defaultPrinter();
  if (aPrinters.empty()) {
    gui::ui().messageBox(gui::BoxKind::Information, "", message(Message::NoPrinter));
    return fallback;
  }
  // The kit's own buttons, in the words of Qt's Spanish boxes beside it ("OK" is the DOS
  // port dialog's, from the engine's table).
  gui::ListDialogSetup dialog{message(Message::ChoosePrinter), aPrinters, std::nullopt,
                              "Aceptar", message(Message::Cancel)};
  auto preselected = std::ranges::find(aPrinters, fallback);
  if (preselected != aPrinters.end()) dialog.preselected = int(preselected - aPrinters.begin());
  gui::ListChoice choice = gui::ui().chooseFromList(dialog);
  if (choice.outcome != gui::DialogOutcome::Ok || choice.index < 0) return {};
  return aPrinters[size_t(choice.index)];
}

// Opens the printer and applies each property asked of it; false after the kit's warning, to
// which a printer that cannot be opened adds the printers that can.
bool TMINIPRINT::configure(gui::PageSetup& setup) {
  auto warn = [this](std::string_view text, std::string_view cause = {}) {
    refuseJob(message(Message::ErrorTitle), text, cause);
    return false;
  };
  if (setup.printer.empty()) {
    std::string cause = platform::printersSaid(printers_);
    if (!printers_.printers.empty()) cause = "no hay impresora predeterminada; " + cause;
    return warn(kOpenFailed, cause);
  }
  platform::PrinterInfo info = platform::printerInfo(setup.printer);
  if (!info.found)
    return warn(kOpenFailed, "la impresora " + setup.printer + " no existe; " +
                                 platform::printersSaid(printers_));
  if (setup.paper) {
    gui::PrintingLayer* layer = gui::printingLayer();
    auto media = layer ? layer->mediaName(*setup.paper) : std::nullopt;
    if (!media || !listed(info.mediaSupported, *media)) return warn(propertyRefused("PAPERSIZE"));
  }
  if (setup.bin) {
    auto source = platform::mediaSourceKeyword(*setup.bin);
    if (!source || !listed(info.mediaSourceSupported, *source))
      return warn(propertyRefused("DEFAULTSOURCE"));
  }
  auto level = platform::ippQuality(*setup.quality);
  bool qualityTaken = info.takesQuality && (!level || listed(info.qualitySupported, *level));
  if (!qualityTaken || (!level && *setup.quality <= 0)) return warn(propertyRefused("QUALITY"));
  return true;
}

void TMINIPRINT::SelPrinterX(bool lSelect, bool lPreview, bool lLandscape,
                             std::optional<int> nPaperSize,
                             const std::optional<std::string>& namedPrinter,
                             std::optional<int> nQuality, std::optional<int> nBin) {
  if (!state_) state_.emplace();
  gui::PageSetup setup;
  setup.quality = nQuality.value_or(kDefaultQuality);
  setup.orientation = lLandscape ? gui::Orientation::Landscape : gui::Orientation::Portrait;
  setup.paper = nPaperSize;
  setup.bin = nBin;
  if (namedPrinter) {
    setup.printer = *namedPrinter;
  } else if (lSelect) {
    setup.printer = choosePrinter();
    this->cPrinter = setup.printer;
    // The dialog was cancelled, or it has said itself that there is no printer.
    if (setup.printer.empty()) return jobCancelled("no se eligió impresora"_ansi);
  } else {
    setup.printer = platform::defaultPrinter();
  }
  if (!configure(setup)) return;  // the kit's device context is 0: lPrError, and said
  state_->setup = setup;
  state_->preview = lPreview;
  state_->timeStamp = gui::pageFileStamp();
}

}  // namespace

std::unique_ptr<TPRINTBASE> makeMiniPrint(std::string_view) {
  return std::make_unique<TMINIPRINT>();
}

}  // namespace folio::engine
