/*
 * Turns each hook call into one line appended to calls, in the order the calls arrive, and prints
 * nothing. Numbers go through num, colours through colour and optional integers through opt, so
 * equal arguments give equal text. Tests compare these lines as strings, so a change to a space, a
 * separator or the order of fields breaks their expectations.
 */
#include "support/recording_backend.h"

#include <cstdio>

namespace folio::testing {

// Fixed notation first, then trimming: 2.5 becomes 2.500000 and then 2.5. A value that rounds to
// zero from below, such as -0.0000001, ends as -0 and is turned into 0, so the sign of a rounding
// error does not show.
std::string num(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point is what stops the loop above from eating into whole numbers: 10.000000 shrinks to
  // 10. with its point, and only then to 10.
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

namespace {
// Three components in braces without spaces, as in {255,0,0}, so a colour stays one word in the
// line.
std::string colour(const engine::Colour& c) {
  return "{" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "}";
}
// A dash marks an absent value and keeps it apart from a given 0.
std::string opt(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }
}  // namespace

void RecordingBackend::InitX() {
  cPrintLibrary = "RECORDING";
  calls.push_back("InitX");
}
void RecordingBackend::SelPrinterX(bool lSelect, bool lPreview, bool lLandscape,
                                   std::optional<int> nPaperSize,
                                   const std::optional<std::string>& namedPrinter,
                                   std::optional<int> nQuality, std::optional<int> nBin) {
  // The three flags run together as digits: select and landscape without preview give 101. The
  // printer name stands in brackets, so an empty name, [], differs from none, a dash.
  calls.push_back("SelPrinterX " + std::to_string(lSelect) + std::to_string(lPreview) +
                  std::to_string(lLandscape) + " paper=" + opt(nPaperSize) +
                  " printer=" + (namedPrinter ? "[" + *namedPrinter + "]" : std::string("-")) +
                  " quality=" + opt(nQuality) + " bin=" + opt(nBin));
}
// With an empty Cargo the line still ends in the space after the name.
void RecordingBackend::BeginDocX() { calls.push_back("BeginDocX " + Cargo); }
void RecordingBackend::EndDocX() { calls.push_back("EndDocX"); }
void RecordingBackend::SetPreviewSizeX(double nScale) {
  calls.push_back("SetPreviewSizeX " + num(nScale));
}
void RecordingBackend::NormalDosX() { calls.push_back("NormalDosX"); }
void RecordingBackend::CondenDosX() { calls.push_back("CondenDosX"); }
void RecordingBackend::BeginPageX() { calls.push_back("BeginPageX"); }
void RecordingBackend::EndPageX() { calls.push_back("EndPageX"); }
void RecordingBackend::ReleaseX() { calls.push_back("ReleaseX"); }
// The raw value has no parameter name because it is not recorded; only its text, cText, reaches
// the line.
void RecordingBackend::PrintDataX(double nRow, double nCol, const engine::Value&,
                                  const std::string& cFont, double nSize, bool lBold,
                                  const engine::Colour& barColour, const std::string& cAlign,
                                  double nLen, const std::string& cText, bool lItalic,
                                  double nAngle) {
  // The words bold and italic appear only when set, so a plain text has neither, and the fields
  // after them move up.
  calls.push_back("PrintDataX " + num(nRow) + "," + num(nCol) + " [" + cText + "] " + cFont + " " +
                  num(nSize) + (lBold ? " bold" : "") + (lItalic ? " italic" : "") + " " +
                  colour(barColour) + " " + cAlign + " " + num(nLen) + " " + num(nAngle));
}
void RecordingBackend::PrintImageX(double nRow, double nCol, double nToRow, double nToCol,
                                   const std::string& cImage) {
  calls.push_back("PrintImageX " + num(nRow) + "," + num(nCol) + "," + num(nToRow) + "," +
                  num(nToCol) + " " + cImage);
}
void RecordingBackend::PrintLineX(double nRow, double nCol, double nToRow, double nToCol,
                                  const engine::Colour& barColour, double nWidth) {
  calls.push_back("PrintLineX " + num(nRow) + "," + num(nCol) + "," + num(nToRow) + "," +
                  num(nToCol) + " " + colour(barColour) + " " + num(nWidth));
}
void RecordingBackend::PrintRectangleX(double nRow, double nCol, double nToRow, double nToCol,
                                       const engine::Colour& barColour, double nWidth) {
  calls.push_back("PrintRectangleX " + num(nRow) + "," + num(nCol) + "," + num(nToRow) + "," +
                  num(nToCol) + " " + colour(barColour) + " " + num(nWidth));
}
// The corners are recorded as top, left, bottom, right, which is the same row and column order as
// in the other shapes; there is no width to add.
void RecordingBackend::PrintBarcodeX(double nTop, double nLeft, double nBottom, double nRight,
                                     const engine::Colour& barColour) {
  calls.push_back("PrintBarcodeX " + num(nTop) + "," + num(nLeft) + "," + num(nBottom) + "," +
                  num(nRight) + " " + colour(barColour));
}

}  // namespace folio::testing
