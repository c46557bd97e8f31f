#pragma once
// The control-code stream: a report file read byte by byte into lines, rows, pages, font sizes,
// bold state and barcode fields, driven into the print engine.
#include <functional>
#include <string>

#include "engine/tprintbase.h"
#include "platform/codepage.h"
#include "report/report_file.h"

namespace folio::report {

struct StreamSettings {
  std::string fontFace;       // CFONTN
  double fontSize = 12;       // NFONTN at the start
  double margin = 0;          // WMARGEN, columns
  double barcodeMargin = 0;   // WBCM, columns added for barcodes
  bool drawBarcodes = false;  // BARNEW: /BAR
  bool convert = true;        // OEM to ANSI unless /NOANSI
  platform::OemCodePage codePage = platform::OemCodePage::Cp850;
  std::function<void()> afterPageBreak;  // the logo repetition, when asked
  // In place of EndPage, BeginPage and afterPageBreak at a form feed: a burst run ends one
  // part's document there and begins the next one's. Returns the engine of the new page.
  std::function<engine::TPRINTBASE&(engine::TPRINTBASE&)> breakPage;
};

enum class StreamEnd { Finished, Released };

// Runs the stream from the first byte to the first zero byte or the end of the file, then
// prints the last line. Released: the program was released between two bytes.
StreamEnd runStream(ReportFile& file, engine::TPRINTBASE& engine, const StreamSettings& settings);

namespace detail {
// The same stream without the message processing, only to measure what that costs.
StreamEnd runStreamWithoutMessages(ReportFile& file, engine::TPRINTBASE& engine,
                                   const StreamSettings& settings);
}  // namespace detail

}  // namespace folio::report
