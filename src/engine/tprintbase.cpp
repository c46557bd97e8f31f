/*
 * Runs the part of a print job that does not depend on the output: each drawing call fills in
 * missing arguments from the object's fields, refreshes the scale, adds the margins and hands the
 * result to a back-end hook. Init comes first, because the Exit flag it sets on refusal makes
 * SelPrinter fail and Release do nothing. BeginDoc and EndDoc must pair up, since one opens the
 * windows the other closes. Back-ends report trouble through the helpers at the end, which differ
 * in the flags they raise and in whether the user sees a box.
 */
#include "engine/tprintbase.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/messages.h"
#include "engine/queue_documents.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/folders.h"
#include "platform/queue_setting.h"
#include "platform/temp_file.h"
#include "ui/ui.h"

namespace folio::engine {
namespace {

constexpr double kFixedRowHeight = 4.25531914893617;  // 10 / 2.35
constexpr double kVerticalOffset = 7.272727272727273;
constexpr double kHorizontalOffset = 3.243243243243243;

// Drawn once per run and shared by every engine object, so spooled reports reuse one name.
const std::string& runTempFileName() {
  // A function-local static, so the number is drawn when the first engine object is constructed
  // and later objects get the same name.
  static const std::string name =
      platform::tempFolder() + "/T" + std::to_string(platform::randomNumber(999998)) + ".prn";
  return name;
}

// The pad PrintData puts in front of a text in row/column units.
size_t padFor(std::string_view align, double width, size_t textLength) {
  // Both terms are signed, so a text longer than the field gives a negative room and no pad
  // instead of wrapping to a huge count. With width 15 and 4 characters the room is 11: "C" pads
  // 5, "R" pads 11.
  long room = static_cast<long>(std::trunc(width)) - static_cast<long>(textLength);
  if (room <= 0) return 0;
  // Only the first letter counts, in upper case; anything other than C or R stays flush left.
  if (align.starts_with("C")) return static_cast<size_t>(room / 2);
  if (align.starts_with("R")) return static_cast<size_t>(room);
  return 0;
}

// Characters per line and the font size that SetCpl picks for them.
struct CplSize {
  double cpl;
  double size;
};
constexpr CplSize kCplSizes[] = {{60, 14}, {80, 12}, {96, 10}, {120, 8}, {140, 7}, {160, 6}};

}  // namespace

TPRINTBASE::TPRINTBASE() : TempFile(runTempFileName()) {}
TPRINTBASE::~TPRINTBASE() = default;

// Refuses while a preview still holds the modal state. Setting failureSaid_ tells the caller that
// the user has already seen the reason.
TPRINTBASE* TPRINTBASE::Init() {
  if (gui::ui().modalHideActive()) {
    gui::reportFailure("", message(Message::PreviewPending));
    Exit = true;
    failureSaid_ = true;
    return nullptr;
  }
  InitX();
  return this;
}

std::string TPRINTBASE::GetDefPrinter() { return GetDefPrinterX(); }

void TPRINTBASE::SetProp(std::optional<bool> prop) { lProp = prop.value_or(false); }

// Only an exact match with the table counts: 96 gives size 10, while 100 falls back to 12.
void TPRINTBASE::SetCpl(double nCpl) {
  nFontSize = 12;
  for (const auto& entry : kCplSizes)
    if (entry.cpl == nCpl) nFontSize = entry.size;
}

TPRINTBASE* TPRINTBASE::SelPrinter(bool lSelect, std::optional<bool> lPreview,
                                   std::optional<bool> lLandscape, std::optional<int> nPaperSize,
                                   std::optional<std::string> printer, std::optional<bool> lVisible,
                                   std::optional<int> nQuality, std::optional<int> nBin) {
  if (Exit) {
    lPrError = true;
    return nullptr;
  }
  // Without lVisible the earlier setting stands; BeginDoc reads it later when it opens the
  // progress window.
  if (lVisible) lWinHide = *lVisible;
  bool preview = lPreview.value_or(true);
  // Only ever raised here: a later selection without preview leaves ImPreview true.
  if (preview) ImPreview = true;
  SelPrinterX(lSelect, preview, lLandscape.value_or(false), nPaperSize, printer, nQuality, nBin);
  return this;
}

TPRINTBASE& TPRINTBASE::BeginDoc(std::optional<std::string> cDocName) {
  if (cDocName) Cargo = std::move(*cDocName);
  gui::ui().openModalHide();
  gui::ui().openProgressWindow(message(Message::ProgressTitle), lWinHide);
  BeginDocX();
  return *this;
}

// The back-end finishes first, while the progress window is still up; then the windows close in
// the reverse order of BeginDoc.
TPRINTBASE& TPRINTBASE::EndDoc() {
  EndDocX();
  gui::ui().closeProgressWindow();
  gui::ui().closeModalHide();
  return *this;
}

TPRINTBASE& TPRINTBASE::SetPreviewSize(std::optional<double> nScale) {
  double scale = nScale.value_or(3);
  // A scale above 5 drops to the default 3, not to 5.
  if (scale > 5) scale = 3;
  SetPreviewSizeX(scale);
  return *this;
}

TPRINTBASE& TPRINTBASE::NormalDos() {
  NormalDosX();
  return *this;
}

TPRINTBASE& TPRINTBASE::CondenDos() {
  CondenDosX();
  return *this;
}

TPRINTBASE& TPRINTBASE::BeginPage() {
  BeginPageX();
  return *this;
}

TPRINTBASE& TPRINTBASE::EndPage() {
  EndPageX();
  return *this;
}

void TPRINTBASE::Release() {
  if (!Exit) ReleaseX();
}

TPRINTBASE& TPRINTBASE::PrintData(double nRow, double nCol, const Value& uData,
                                  std::optional<std::string> cFont, std::optional<double> nSize,
                                  std::optional<bool> lBold, std::optional<Colour> colour,
                                  std::optional<std::string> cAlign, std::optional<double> nLen,
                                  std::optional<bool> lItalic, std::optional<double> nAngle) {
  Value evaluated;
  const Value* value = &uData;
  // A callable is run once and its result kept in `evaluated`, which must outlive `value` because
  // the hook still reads through that pointer.
  if (std::holds_alternative<Callable>(uData.data)) value = &(evaluated = evaluate(uData));
  std::string align = cAlign ? std::move(*cAlign) : std::string("L");
  double width = nLen.value_or(15);
  double size = nSize.value_or(nFontSize);
  updateGeometry(size);
  // A text is handed on as it is unless it needs a pad: report lines are not copied.
  const std::string* text = std::get_if<std::string>(&value->data);
  if (!text) {
    text_.clear();
    appendText(*value, text_);
    text = &text_;
  }
  // Padding with blanks happens only in row/column units; in "MM" the back-end gets just the
  // alignment and width.
  if (std::string_view(cUnits) == "ROWCOL") {  // a length test first: this runs for every line
    if (size_t pad = padFor(align, width, text->size())) {
      // A string value belongs to the caller, so it is copied into text_ before the pad goes in; a
      // formatted value is already there.
      if (text != &text_) text_ = *text;
      text_.insert(0, pad, ' ');
      text = &text_;
    }
  }
  // The hook gets the original value as well as the padded text. That text may live in text_,
  // which the next PrintData overwrites, so a back-end that needs it longer must copy it.
  PrintDataX(nTMargin + nRow, nLMargin + nCol, *value, cFont ? *cFont : cFontName, size,
             lBold.value_or(lFontBold), colour.value_or(aFontColor), align, width, *text,
             lItalic.value_or(lFontItalic), nAngle.value_or(0));
  return *this;
}

TPRINTBASE& TPRINTBASE::PrintImage(double nRow, double nCol, double nToRow, double nToCol,
                                   std::string cImage) {
  // Recomputed from the current font size, since a preceding PrintData with its own size leaves a
  // different column width behind. The shapes below do the same.
  updateGeometry(nFontSize);
  // Both corners move by the same margins, so the image keeps its size.
  PrintImageX(nTMargin + nRow, nLMargin + nCol, nTMargin + nToRow, nLMargin + nToCol, cImage);
  return *this;
}

TPRINTBASE& TPRINTBASE::PrintLine(double nRow, double nCol, double nToRow, double nToCol,
                                  std::optional<Colour> colour, std::optional<double> nWidth) {
  updateGeometry(nFontSize);
  PrintLineX(nTMargin + nRow, nLMargin + nCol, nTMargin + nToRow, nLMargin + nToCol,
             colour.value_or(aColor), nWidth.value_or(nwPen));
  return *this;
}

TPRINTBASE& TPRINTBASE::PrintRectangle(double nRow, double nCol, double nToRow, double nToCol,
                                       std::optional<Colour> colour, std::optional<double> nWidth) {
  updateGeometry(nFontSize);
  PrintRectangleX(nTMargin + nRow, nLMargin + nCol, nTMargin + nToRow, nLMargin + nToCol,
                  colour.value_or(aColor), nWidth.value_or(nwPen));
  return *this;
}

TPRINTBASE& TPRINTBASE::PrintRoundRectangle(double nRow, double nCol, double nToRow, double nToCol,
                                            std::optional<Colour> colour,
                                            std::optional<double> nWidth) {
  updateGeometry(nFontSize);
  PrintRoundRectangleX(nTMargin + nRow, nLMargin + nCol, nTMargin + nToRow, nLMargin + nToCol,
                       colour.value_or(aColor), nWidth.value_or(nwPen));
  return *this;
}

void TPRINTBASE::SetColor(const Colour& colour) {
  aColor = colour;
  // The hook takes no argument; it has to read aColor, which is therefore assigned first.
  SetColorX();
}

// Changes only what is given. No hook is called: the new values take effect as defaults of later
// PrintData calls.
void TPRINTBASE::SetFont(std::optional<std::string> fontName, std::optional<double> fontSize,
                         std::optional<Colour> fontColour, std::optional<bool> fontBold,
                         std::optional<bool> fontItalic) {
  if (fontName) cFontName = std::move(*fontName);
  if (fontSize) nFontSize = *fontSize;
  if (fontColour) aFontColor = *fontColour;
  if (fontBold) lFontBold = *fontBold;
  if (fontItalic) lFontItalic = *fontItalic;
}

// Unlike SetFont, a missing argument resets: no units means "ROWCOL" and no line count means 1.
void TPRINTBASE::SetUnits(std::optional<std::string> units, std::optional<double> unitsLin) {
  cUnits = units && units->starts_with("MM") ? "MM" : "ROWCOL";
  nUnitsLin = unitsLin.value_or(1);
}

// Margins are plain numbers in whatever units are current when something is drawn; SetUnits does
// not convert them.
void TPRINTBASE::SetLMargin(double n) { nLMargin = n; }
void TPRINTBASE::SetTMargin(double n) { nTMargin = n; }
std::string TPRINTBASE::Version() { return cVersion; }

void TPRINTBASE::updateGeometry(double size) {
  if (std::string_view(cUnits) == "MM") {
    // Scale 1 and offset 0 make millimetre coordinates pass through unchanged.
    nmVer = 1;
    nvFij = 0;
    nmHor = 1;
    nhFij = 0;
    return;
  }
  // Column width follows the size of the text being printed: size 10 gives about 2.11 mm, size 12
  // about 2.53 mm.
  nmHor = size / 4.75;
  // Proportional rows follow nFontSize, not `size`, so one text in a special size does not shift
  // its row. At 12 a row is about 5.11 mm.
  nmVer = lProp ? nFontSize / 2.35 : kFixedRowHeight;
  nvFij = kVerticalOffset;
  nhFij = kHorizontalOffset;
}

void TPRINTBASE::failOutput(std::string_view what) {
  outputFailed_ = true;
  failureSaid_ = true;
  gui::reportFailure(message(Message::ErrorTitle), what);
}

// failureSaid_ stays as it was, because no box has told the user anything.
void TPRINTBASE::abandonOutput(std::string_view what) {
  outputFailed_ = true;
  platform::diagnostic(what);
}

void TPRINTBASE::documentWritten(std::string hostPath) {
  documentFile_ = std::move(hostPath);
  // The queue's log names the document the job left, which may be "name (2).pdf".
  if (queueRun())
    platform::diagnostic(std::string(platform::kDocumentWrittenLine) +
                         platform::utf8ToAnsi(documentFile_));
}

void TPRINTBASE::refuseJob(std::string_view title, std::string_view text, std::string_view cause) {
  lPrError = true;
  failureSaid_ = true;
  std::string full(text);
  if (!cause.empty()) full += "\n" + std::string(cause);
  gui::reportFailure(title, full);
}

// Counts as said although no box appears, so that the caller does not report the user's own choice
// as an error.
void TPRINTBASE::jobCancelled(std::string_view what) {
  lPrError = true;
  failureSaid_ = true;
  platform::diagnostic(what);
}

}  // namespace folio::engine
