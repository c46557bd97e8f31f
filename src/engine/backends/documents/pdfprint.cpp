// The PDF back-end: the print job becomes a PDF file, one PDF page per report page (and a
// continuation page for rows below the paper), of the paper size and orientation asked for or
// the system's, in the standard fonts Times, Helvetica and Courier, with drawn barcodes as
// filled bars and JPEG, PNG or TIFF logos embedded. There is no printer and no dialog:
// SelPrinter never fails. A file that cannot be created or written is an output failure.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <span>

#include "engine/backends/backends.h"
#include "engine/backends/documents/document_file.h"
#include "engine/backends/printers/continuation.h"
#include "engine/box_drawing.h"
#include "engine/image_box.h"
#include "engine/points.h"
#include "io/replacing_file_sink.h"
#include "pdf/h_pdf.h"
#include "platform/ansi_text.h"
#include "platform/diagnostics.h"
#include "platform/dos_path.h"
#include "platform/paper.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

constexpr double kDescent = 0.2;  // of the font size: how far letters reach below

// libpaper's names of the papers the writer has by name; any other system paper is taken by
// its size.
struct SystemPaperName {
  std::string_view system;
  std::string_view writer;
};
constexpr std::array<SystemPaperName, 9> kSystemPapers{{
    {"a4", "A4"},
    {"letter", "LETTER"},
    {"legal", "LEGAL"},
    {"executive", "EXECUTIVE"},
    {"a3", "A3"},
    {"b5", "B5"},
    {"tabloid", "LEDGER"},
    {"dl", "DL"},
    {"c5", "C5"},
}};

// Windows paper-size number to the writer's page-size name.
struct Paper {
  int number;
  std::string_view name;
};
constexpr std::array<Paper, 14> kPaper{{
    {1, "LETTER"},
    {5, "LEGAL"},
    {3, "LEDGER"},
    {7, "EXECUTIVE"},
    {8, "A3"},
    {9, "A4"},
    {20, "COM10"},
    {12, "JIS B4"},
    {13, "JIS B5"},
    {94, "JPOST"},
    {28, "C5"},
    {27, "DL"},
    {34, "B5"},
    {37, "MONARCH"},
}};

bool containsNoCase(std::string_view text, std::string_view lower) {
  auto hit = std::search(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return hit != text.end();
}

// The standard family that stands in for a face: Times for the Roman faces, Helvetica for
// Helvetica and Arial, Courier for the rest (Courier New, line drawing, barcode fonts).
std::string_view familyOf(std::string_view font) {
  if (containsNoCase(font, "roman")) return "TIMES";
  if (containsNoCase(font, "helvetica") || containsNoCase(font, "arial")) return "HELVETICA";
  return "COURIER";
}

std::string escapeOf(const Colour& colour) {
  auto channel = [](int value) { return static_cast<unsigned char>(std::clamp(value, 0, 255)); };
  return pdf::colourEscape(channel(colour[0]), channel(colour[1]), channel(colour[2]));
}

class TPDFPRINT final : public TPRINTBASE {
 public:
  ~TPDFPRINT() override {
    oPDF.reset();  // before the sink it writes into
  }

  std::unique_ptr<pdf::TPDF> oPDF;  // the writer of the document in progress
  std::string cDocument;            // host path of the output file
  std::string cPageSize;
  std::string cPageOrient;  // "P" or "L"
  int nFontType = 1;        // style handed to the writer at each new page: bold
  bool lPreview = false;    // ImPreview as it was when the printer was selected

 protected:
  void InitX() override {
    aPaper = kPaper;
    cPrintLibrary = "PDFPRINT";
  }

  void SelPrinterX(bool, bool, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>&, std::optional<int>,
                   std::optional<int>) override;

  std::string GetDefPrinterX() override { return {}; }
  // A PDF holds only the standard fonts: a barcode font would show as Courier letters.
  bool showsBarcodeFont(std::string_view) override { return false; }
  void BeginDocX() override;
  bool printBoxLine(const std::string& oem, double top, double left, double size,
                    const std::string& colour);
  void EndDocX() override;
  void BeginPageX() override;
  void PrintDataX(double nRow, double nCol, const Value& uData, const std::string& cFont,
                  double nSize, bool lBold, const Colour& aColor, const std::string& cAlign,
                  double nLen, const std::string& cText, bool lItalic, double nAngle) override;
  void PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                     const Colour& colour) override {
    if (!oPDF) return;
    const double top = onPaper(nTop, nBottom - nTop, (nTop - nvFij) / nmVer);
    oPDF->Bar(top, nLeft, top + (nBottom - nTop), nRight, escapeOf(colour));
  }
  void PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                   const std::string& cImage) override;
  void PrintLineX(double nRow, double nCol, double nToRow, double nToCol, const Colour& colour,
                  double nWidth) override {
    if (nRow == nToRow || nCol == nToCol)
      PrintRectangleX(nRow, nCol, nToRow, nToCol, colour, nWidth / 2);
  }
  void PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol, const Colour&,
                       double nWidth) override;
  void PrintRoundRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                            const Colour& colour, double nWidth) override {
    PrintRectangleX(nRow, nCol, nToRow, nToCol, colour, nWidth);
  }

 private:
  void useSystemPaper();
  pdf::PageSetup pageSetup() const;
  double onPaper(double top, double below, double row);

  std::span<const Paper> aPaper;
  std::optional<pdf::PageSize> paper_;  // the system's paper, when the writer has no name for it
  ContinuationPages continuation_;
  std::unique_ptr<io::ReplacingFileSink> sink_;
  bool outputReported_ = false;
  std::optional<BoxLine> boxLine_;  // /NOANSI: the report's code page, its boxes drawn
  std::string lastFont_;            // the face whose family was worked out last
  std::string_view lastFamily_ = "COURIER";
};

void TPDFPRINT::BeginDocX() {
  if (oemText) boxLine_.emplace(*oemText);
  cDocument = documentPath(Cargo, "pdf");
  sink_ = std::make_unique<io::ReplacingFileSink>(cDocument);
  if (Status created = sink_->status(); !created) {
    failOutput(cannotCreate(cDocument, created.message()));
    outputReported_ = true;
  }
  // Without a file the document is still made, into nothing, so the job runs to its end.
  oPDF = std::make_unique<pdf::TPDF>(*sink_);
}

void TPDFPRINT::SelPrinterX(bool, bool, bool lLandscape, std::optional<int> nPaperSize,
                            const std::optional<std::string>&, std::optional<int>,
                            std::optional<int>) {
  lPreview = ImPreview;
  cPageOrient = lLandscape ? "L" : "P";
  if (nPaperSize) {
    auto paper = std::ranges::find(aPaper, *nPaperSize, &Paper::number);
    if (paper != aPaper.end()) {
      cPageSize = paper->name;
      return;
    }
  }
  useSystemPaper();
  if (nPaperSize) {
    platform::diagnostic("el PDF no tiene el papel n.º "_ansi + std::to_string(*nPaperSize) +
                         " de /PAPERSIZE: se usa el del sistema, " +
                         (cPageSize.empty() ? std::string("a su medida") : cPageSize));
  }
}

// Without a paper of its own the document takes the system's, as a printer takes its own.
void TPDFPRINT::useSystemPaper() {
  const platform::SystemPaper system = platform::systemPaper();
  auto named = std::ranges::find(kSystemPapers, system.name, &SystemPaperName::system);
  if (named != kSystemPapers.end()) {
    cPageSize = named->writer;
    return;
  }
  cPageSize.clear();
  paper_ = pdf::PageSize{"", system.widthPoints / 72, system.heightPoints / 72};
}

pdf::PageSetup TPDFPRINT::pageSetup() const {
  return {
      .size = cPageSize.empty() ? std::nullopt : std::optional<std::string_view>(cPageSize),
      .paper = cPageSize.empty() ? paper_ : std::nullopt,
      .orientation = cPageOrient == "L" ? pdf::Orientation::Landscape : pdf::Orientation::Portrait,
      .fontFamily = cFontName,
      .fontStyle = nFontType,
      .fontSize = nFontSize};
}

void TPDFPRINT::BeginPageX() {
  if (!oPDF) return;
  continuation_.newReportPage();
  oPDF->NewPage(pageSetup());
}

// Where a text or bar whose top lies `top` millimetres down the report page, and which reaches
// `below` under that, goes on paper; `row` names it.
double TPDFPRINT::onPaper(double top, double below, double row) {
  return continuation_.place(top, below, row, {oPDF->pageHeightMm(), nmVer, nvFij},
                             [&] { oPDF->NewPage(pageSetup()); });
}

void TPDFPRINT::PrintDataX(double nRow, double nCol, const Value&, const std::string& cFont,
                           double nSize, bool lBold, const Colour& colour, const std::string&,
                           double, const std::string& cText, bool lItalic, double) {
  if (!oPDF) return;
  if (cFont != lastFont_) {
    lastFont_ = cFont;
    lastFamily_ = familyOf(cFont);
  }
  const double top =
      cUnits == "MM" ? nRow + 3
      : platform::isBlank(cText)
          ? continuation_.shifted(nRow * nmVer + nvFij)
          : onPaper(nRow * nmVer + nvFij, nSize * kDescent * kMillimetresPerPoint, nRow);
  oPDF->SetFont(lastFamily_, (lBold ? 1 : 0) + (lItalic ? 2 : 0), nSize);
  const std::string colourText = escapeOf(colour);
  const double left = columnMm(nCol);
  if (boxLine_ && printBoxLine(cText, top, left, nSize, colourText)) return;
  const std::string_view rgb = std::string_view(colourText).substr(1);
  if (boxLine_)
    oPDF->Text(rgb, boxLine_->convert(cText), top, left);
  else
    oPDF->Text(rgb, cText, top, left);
}

// A line with box characters: its text in runs, each at the column where it begins, and every
// box character as the shapes of its cell, in the cells of a Courier line.
bool TPDFPRINT::printBoxLine(const std::string& oem, double top, double left, double size,
                             const std::string& colour) {
  const double advance = size * kCourierAdvance * kMillimetresPerPoint;
  const double rowHeight = cUnits == "MM" ? nUnitsLin : nmVer;
  const bool drawn = boxLine_->split(
      oem,
      [&](std::size_t column, std::string_view run) {
        oPDF->Text(std::string_view(colour).substr(1), run, top,
                   left + static_cast<double>(column) * advance);
      },
      [&](std::size_t column, unsigned char byte) {
        const double cellLeft = left + static_cast<double>(column) * advance;
        const BoxCell cell =
            boxCellOf(top, cellLeft, advance, rowHeight, size * kMillimetresPerPoint);
        for (const BoxShape& shape : boxShapes(byte, boxLine_->page(), cell)) {
          std::string rgb = colour.substr(1);
          for (char& component : rgb)  // a shade is the colour thinned towards white
            // through unsigned char: 128 to 255 do not fit a char
            component = static_cast<char>(inked(static_cast<unsigned char>(component), shape.ink));
          oPDF->Fill(shape.top, shape.left, shape.bottom, shape.right, rgb);
        }
      });
  return drawn;
}

void TPDFPRINT::PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                            const std::string& cImage) {
  if (!oPDF) return;
  // Any name goes to the writer, which embeds JPEG, PNG and TIFF and names on stderr what it
  // leaves out, a BMP as much as a damaged JPEG.
  // DOS programs name their images in upper case; the file may well be in lower.
  const PaperBox box = imageBoxOnPaper(*this, nRow, nCol, nToRow, nToCol);
  oPDF->Image(platform::resolvePath(cImage), box.top, box.left, box.height, box.width);
}

void TPDFPRINT::PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                                const Colour&, double nWidth) {
  if (!oPDF) return;
  // nhFij once here, not twice as for texts; "MM" units have set the scale to 1 and 0.
  oPDF->Box((nRow - 0.9) * nmVer + nvFij, (nCol + 1.3) * nmHor + nhFij,
            (nToRow - 0.9) * nmVer + nvFij, (nToCol + 1.3) * nmHor + nhFij, nWidth * 1.2, 0);
}

void TPDFPRINT::EndDocX() {
  if (!oPDF) return;
  const Status written = oPDF->Close();
  oPDF.reset();
  if (written) cDocument = sink_->path();  // the name it took
  sink_.reset();
  if (outputReported_) return;
  if (!written) {
    failOutput(cannotWrite(cDocument, written.message()));
    return;
  }
  documentWritten(cDocument);
  if (ImPreview) openDocument(cDocument, Message::PdfNotAssociated);
}

}  // namespace

std::unique_ptr<TPRINTBASE> makePdfPrint(std::string_view) { return std::make_unique<TPDFPRINT>(); }

}  // namespace folio::engine
