#pragma once
// TDOSPRINT: the report as an old DOS program sent it to a dot-matrix printer. Text goes into
// a print file, rows are reached with CR LF, columns with blanks, pages end with FF CR; at the
// end of the document the file is shown in a text viewer (dos_viewer.h) or sent to a port
// (dosprint_ports.cpp), then deleted. A job for a file port without a viewer writes into the
// port's file itself.
// TRAWPRINT (rawprint.cpp) makes the same file and sends it raw to a CUPS queue.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/ports/dos_viewer.h"
#include "engine/tprintbase.h"
#include "ui/ui.h"
#include "io/byte_writer.h"
#include "io/sink.h"
#include "platform/fd.h"
#include "platform/printers.h"

namespace folio::engine {

// The print head of a character printer: its row and column on the current sheet and the
// bytes that move it. Placing a text at a row and column:
//  - same row: nothing at the same column; CR (back to column 0) at a smaller one;
//  - another row: CR LF down to it, or FF CR and CR LF down from row 0 when it lies above;
//    the column becomes 0;
//  - then blanks up to the column, then the text's bytes as they are; each byte, control
//    bytes included, takes one column.
class PrintHead {
 public:
  explicit PrintHead(io::ByteWriter& sink) : sink_(sink) {}

  void place(long long row, long long column, std::string_view text);
  void placeRun(long long row, long long column, char c, long long count);  // c, count times
  void eject();  // FF CR: a new sheet, back at row 0, column 0
  void home() { row_ = column_ = 0; }

  long long row() const { return row_; }
  long long column() const { return column_; }

 private:
  void moveTo(long long row, long long column);

  io::ByteWriter& sink_;
  long long row_ = 0;
  long long column_ = 0;
};

class TDOSPRINT : public TPRINTBASE {
 public:
  TDOSPRINT() = default;
  ~TDOSPRINT() override { discardPrintFile(); }

  // Hands the print file TempFile to the port cPort (PrintDos); TRAWPRINT sends it raw to
  // its printer instead. Nothing for an engine that was never initialised.
  virtual void PrintMode();
  virtual void PrintDos();

  // Images are never printed on a character printer.
  TPRINTBASE& PrintImage(double nRow = 1, double nCol = 1, double nToRow = 4, double nToCol = 4,
                         std::string cImage = "") override;

 protected:
  void InitX() override;
  void SelPrinterX(bool lSelect, bool lPreview, bool lLandscape, std::optional<int> nPaperSize,
                   const std::optional<std::string>& cPrinter, std::optional<int> nQuality,
                   std::optional<int> nBin) override;
  void BeginDocX() override;
  void EndDocX() override;
  void BeginPageX() override;
  void EndPageX() override;
  void PrintDataX(double nRow, double nCol, const Value& uData, const std::string& cFont,
                  double nSize, bool lBold, const Colour& aColor, const std::string& cAlign,
                  double nLen, const std::string& cText, bool lItalic, double nAngle) override;
  void PrintLineX(double nRow, double nCol, double nToRow, double nToCol, const Colour& aColor,
                  double nWidth) override;
  void CondenDosX() override;
  void NormalDosX() override;

  // The port or printer choice, "Seleccione la impresora" with OK and Cancelar: the chosen
  // entry ("" for OK on an empty list); nullopt when the dialog was closed, or cancelled,
  // which also sets lPrError.
  std::optional<std::string> chooseEntry(const std::vector<std::string>& items,
                                         std::optional<int> preselected);

 private:
  void choosePort();
  bool openPort();  // false when the print file is not for a file port
  void openTempFile();
  void discardPrintFile();
  enum class PortFailure { Open, Send };
  // Tells the user the port at `path` could not be opened or sent to, with the system's words
  // `why` (UTF-8).
  void failPort(PortFailure failure, std::string_view path, std::string_view why);

  DosViewer viewer_;
  // The print file, written through the head's buffer: the port's file itself when it goes
  // nowhere else (portPath_), else a file created exclusively in the temporary folder
  // and removed when the document ends or the engine goes away, whichever comes first.
  std::optional<io::FileSink> file_;
  platform::Fd printFileLock_;  // held until the print file is removed (platform/temp_file.h)
  std::string portPath_;
  io::ByteWriter writer_;
  PrintHead head_{writer_};
};

// The spooler job title of the print file, on a DOS port that is a CUPS queue and raw.
constexpr std::string_view kRawPrintTitle = "raw print";

// The text for a failed spool of `file`, followed by `where` it went and what CUPS or the
// system said.
std::string spoolFailure(const platform::SpoolResult& result, const std::string& file,
                         const std::string& where);

// The port list: "device-uri, printer" for every CUPS destination.
std::vector<std::string> ALOCALPORTS();

}  // namespace folio::engine
