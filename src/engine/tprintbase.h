#pragma once
// The print engine: one interface over every output. Each public operation does the common work
// (defaults, geometry, formatting, margins) and then calls the hook of the same name followed
// by X, which a back-end overrides. Base hooks do nothing.
//
// Failures are flags, as the callers expect: lPrError (the job cannot proceed) and Exit (the
// engine refused or gave up). On top of them, outputFailed() tells that a document was made
// but could not be written or sent; the caller turns that into its exit status and keeps the
// report file.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "barcode/font_form.h"
#include "engine/value.h"
#include "platform/codepage.h"

namespace folio::engine {

using Colour = std::array<int, 3>;  // red, green, blue, each 0 to 255

class TPRINTBASE {
 public:
  TPRINTBASE();
  virtual ~TPRINTBASE();
  TPRINTBASE(const TPRINTBASE&) = delete;
  TPRINTBASE& operator=(const TPRINTBASE&) = delete;

  // ---- Fields. Callers may assign those marked settable; the rest change only through the
  // engine's own operations and its back-ends.
  std::string cPrintLibrary = "HBPRINTER";
  double nmHor = 2.1052631578947367;  // millimetres per column
  double nmVer = 4.25531914893617;    // millimetres per row
  double nhFij = 3.243243243243243;   // fixed horizontal offset, applied twice to x
  double nvFij = 7.272727272727273;   // fixed vertical offset
  std::string cUnits = "ROWCOL";      // "ROWCOL" or "MM"
  double nLMargin = 0;                // settable
  double nTMargin = 0;                // settable
  std::string cPrinter;
  std::vector<std::string> aPrinters;
  std::vector<std::string> aPorts;
  bool lPrError = false;
  bool Exit = false;
  Colour aColor{0, 0, 0};
  std::string cFontName = "Courier New";
  double nFontSize = 12;  // settable
  Colour aFontColor{0, 0, 0};
  bool lFontBold = false;
  bool lFontItalic = false;
  double nwPen = 0.1;
  std::string TempFile;  // the run's print-file name candidate (DOS and raw back-ends)
  bool ImPreview = false;
  bool lWinHide = true;  // true shows the progress window
  std::string cVersion = "(vanto-tprint)V 4.9";
  std::string Cargo = "list";  // settable
  double nLinPag = 0;
  std::vector<double> aLinCelda;
  double nUnitsLin = 1;
  bool lProp = false;
  std::string cPort = "prn";  // settable

  // Settable, for /NOANSI: texts come in this DOS code page as the report wrote them. Outputs
  // that draw their pages draw its box characters and convert the rest to Windows-1252; the
  // others pass the bytes on unchanged.
  std::optional<platform::OemCodePage> oemText;

  // ---- Public operations.
  virtual TPRINTBASE* Init();  // nullptr when refused
  virtual std::string GetDefPrinter();
  virtual void SetProp(std::optional<bool> lProp = {});
  virtual void SetCpl(double nCpl);
  virtual TPRINTBASE* SelPrinter(bool lSelect, std::optional<bool> lPreview = {},
                                 std::optional<bool> lLandscape = {},
                                 std::optional<int> nPaperSize = {},
                                 std::optional<std::string> cPrinter = {},
                                 std::optional<bool> lVisible = {},
                                 std::optional<int> nQuality = {}, std::optional<int> nBin = {});
  virtual TPRINTBASE& BeginDoc(std::optional<std::string> cDocName = {});
  virtual TPRINTBASE& EndDoc();
  virtual TPRINTBASE& SetPreviewSize(std::optional<double> nScale = {});
  virtual TPRINTBASE& NormalDos();
  virtual TPRINTBASE& CondenDos();
  virtual TPRINTBASE& BeginPage();
  virtual TPRINTBASE& EndPage();
  virtual void Release();

  virtual TPRINTBASE& PrintData(double nRow = 1, double nCol = 1, const Value& uData = {},
                                std::optional<std::string> cFont = {},
                                std::optional<double> nSize = {}, std::optional<bool> lBold = {},
                                std::optional<Colour> aColor = {},
                                std::optional<std::string> cAlign = {},
                                std::optional<double> nLen = {}, std::optional<bool> lItalic = {},
                                std::optional<double> nAngle = {});
  virtual TPRINTBASE& PrintImage(double nRow = 1, double nCol = 1, double nToRow = 4,
                                 double nToCol = 4, std::string cImage = "");
  virtual TPRINTBASE& PrintLine(double nRow = 1, double nCol = 1, double nToRow = 4,
                                double nToCol = 4, std::optional<Colour> aColor = {},
                                std::optional<double> nWidth = {});
  virtual TPRINTBASE& PrintRectangle(double nRow = 1, double nCol = 1, double nToRow = 4,
                                     double nToCol = 4, std::optional<Colour> aColor = {},
                                     std::optional<double> nWidth = {});
  virtual TPRINTBASE& PrintRoundRectangle(double nRow = 1, double nCol = 1, double nToRow = 4,
                                          double nToCol = 4, std::optional<Colour> aColor = {},
                                          std::optional<double> nWidth = {});

  // Drawn barcodes. PrintBarcode takes rows and columns (or millimetres in "MM" units) and adds
  // no margins; the symbology operations take millimetres from the page's top-left corner.
  virtual TPRINTBASE& PrintBarcode(double nRow = 1, double nCol = 1, std::string cBarcode = "",
                                   std::string cType = "CODE128C",
                                   std::optional<Colour> aColor = {},
                                   std::optional<bool> lHorz = {},
                                   std::optional<double> nWidth = {},
                                   std::optional<double> nHeight = {});
  virtual TPRINTBASE& Code128(double nTop, double nLeft, std::string_view cBarcode,
                              std::string_view cSet, const Colour& aColor, bool lHorz,
                              std::optional<double> nWidth, double nHeight);
  virtual TPRINTBASE& Ean13(double nTop, double nLeft, std::string_view cBarcode,
                            const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                            double nHeight);
  virtual TPRINTBASE& Ean8(double nTop, double nLeft, std::string_view cBarcode,
                           const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                           double nHeight);
  virtual TPRINTBASE& Upca(double nTop, double nLeft, std::string_view cBarcode,
                           const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                           double nHeight);
  virtual TPRINTBASE& Code3_9(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                              double nHeight);
  virtual TPRINTBASE& Int25(double nTop, double nLeft, std::string_view cBarcode,
                            const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                            double nHeight);
  virtual TPRINTBASE& Sup5(double nTop, double nLeft, std::string_view cBarcode,
                           const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                           double nHeight);
  virtual TPRINTBASE& Codabar(double nTop, double nLeft, std::string_view cBarcode,
                              const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                              double nHeight);
  virtual TPRINTBASE& Ind25(double nTop, double nLeft, std::string_view cBarcode,
                            const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                            double nHeight);
  virtual TPRINTBASE& Mat25(double nTop, double nLeft, std::string_view cBarcode,
                            const Colour& aColor, bool lHorz, std::optional<double> nWidth,
                            double nHeight);
  // A barcode meant for a barcode font that this output cannot show, drawn as bars where the
  // font's glyphs would have stood: from column nCol of a text of nSize points, hanging from
  // the top edge of row nRow, as tall as the font's size, modules nWidth millimetres wide.
  virtual TPRINTBASE& PrintFontFormBarcode(double nRow, double nCol,
                                           const barcode::FontFormBars& bars, double nWidth,
                                           double nSize);
  // Whether a text in the barcode font `family` shows as bars in this output. Outputs that keep
  // text (documents, ports) do, for their reader may have the font; drawing outputs say whether
  // they can show it.
  virtual bool showsBarcodeFont(std::string_view /*family*/) { return true; }

  virtual void Go_Code(std::string_view cPattern, double nTop, double nLeft, bool lHorz,
                       const Colour& aColor, std::optional<double> nWidth, double nLength);

  virtual void SetColor(const Colour& aColor);
  virtual void SetFont(std::optional<std::string> cFontName = {},
                       std::optional<double> nFontSize = {}, std::optional<Colour> aFontColor = {},
                       std::optional<bool> lFontBold = {}, std::optional<bool> lFontItalic = {});
  virtual void SetUnits(std::optional<std::string> cUnits = {},
                        std::optional<double> nUnitsLin = {});
  virtual void SetLMargin(double n);
  virtual void SetTMargin(double n);
  virtual std::string Version();

  // True once a back-end could not write or send its output.
  bool outputFailed() const { return outputFailed_; }
  // True once the engine has told the user why the job cannot start or did not end well, so
  // that the caller adds no second word of its own.
  bool failureSaid() const { return failureSaid_; }

  // The host path of the document file the back-end wrote whole; empty until then, and for
  // outputs that write no document (printers, ports).
  const std::string& documentFile() const { return documentFile_; }

 protected:
  // ---- Hooks: the back-end's side. Coordinates arrive with the margins added, in cUnits,
  // except PrintBarcodeX, which is always in millimetres.
  virtual void InitX() {}
  virtual void SelPrinterX(bool /*lSelect*/, bool /*lPreview*/, bool /*lLandscape*/,
                           std::optional<int> /*nPaperSize*/,
                           const std::optional<std::string>& /*cPrinter*/,
                           std::optional<int> /*nQuality*/, std::optional<int> /*nBin*/) {}
  virtual std::string GetDefPrinterX() { return {}; }
  virtual void BeginDocX() {}
  virtual void EndDocX() {}
  virtual void SetPreviewSizeX(double /*nScale*/) {}
  virtual void NormalDosX() {}
  virtual void CondenDosX() {}
  virtual void BeginPageX() {}
  virtual void EndPageX() {}
  virtual void ReleaseX() {}
  virtual void PrintDataX(double /*nRow*/, double /*nCol*/, const Value& /*uData*/,
                          const std::string& /*cFont*/, double /*nSize*/, bool /*lBold*/,
                          const Colour& /*aColor*/, const std::string& /*cAlign*/, double /*nLen*/,
                          const std::string& /*cText*/, bool /*lItalic*/, double /*nAngle*/) {}
  virtual void PrintImageX(double /*nRow*/, double /*nCol*/, double /*nToRow*/, double /*nToCol*/,
                           const std::string& /*cImage*/) {}
  virtual void PrintLineX(double /*nRow*/, double /*nCol*/, double /*nToRow*/, double /*nToCol*/,
                          const Colour& /*aColor*/, double /*nWidth*/) {}
  virtual void PrintRectangleX(double /*nRow*/, double /*nCol*/, double /*nToRow*/,
                               double /*nToCol*/, const Colour& /*aColor*/, double /*nWidth*/) {}
  virtual void PrintRoundRectangleX(double /*nRow*/, double /*nCol*/, double /*nToRow*/,
                                    double /*nToCol*/, const Colour& /*aColor*/,
                                    double /*nWidth*/) {}
  virtual void PrintBarcodeX(double /*nTop*/, double /*nLeft*/, double /*nBottom*/,
                             double /*nRight*/, const Colour& /*aColor*/) {}
  virtual void SetColorX() {}

  // Sets the four scale fields for a call in the current units with font size `size`.
  void updateGeometry(double size);

  // Where a row and a column of the current units lie on the page, in millimetres from its
  // top-left corner.
  double rowMm(double row) const { return cUnits == "MM" ? row : row * nmVer + nvFij; }
  double columnMm(double column) const {
    return cUnits == "MM" ? column : column * nmHor + 2 * nhFij;
  }

  // A back-end whose output could not be written or sent: the stop box (title "Error") and
  // stderr say what failed and where, and outputFailed() turns true.
  void failOutput(std::string_view what);
  // An output the program stopped sending because it is ending (a termination signal, "Salir"):
  // stderr says so, with no box to hold the end up, and outputFailed() turns true.
  void abandonOutput(std::string_view what);
  // A job the back-end cannot start: one stop box titled `title` (and stderr) names the cause
  // in the user's words, and lPrError turns true. `cause`, when given, follows a kit's own text
  // on a line of its own.
  void refuseJob(std::string_view title, std::string_view text, std::string_view cause = {});
  // The user cancelled a choice the job needed: a line on stderr, no box (the user knows), and
  // lPrError turns true.
  void jobCancelled(std::string_view what);

  // A file back-end's document is on disk, complete, at `hostPath`.
  void documentWritten(std::string hostPath);

 private:
  bool outputFailed_ = false;
  bool failureSaid_ = false;
  std::string documentFile_;
  std::string text_;  // PrintData's formatted text, kept to spare an allocation per line
};

}  // namespace folio::engine
