// TRTFPRINT: the job as a Rich Text document on A4, one paragraph per report row and a hard
// page break per page. Row/column jobs are fixed-pitch bold Courier New laid out by the blanks
// inside the texts; millimetre jobs are bold Times New Roman placed on tab stops.
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/backends/documents/collected_lines.h"
#include "engine/backends/documents/document_file.h"
#include "platform/codepage.h"

namespace folio::engine {
namespace {

// The fixed head of every document: character set, font and colour tables, the Normal style and
// the document information. The strings are the file's bytes; each backslash is one backslash.
constexpr std::array<std::string_view, 8> kHeaderStart{
    R"rtf({\rtf1\ansi\ansicpg1252\uc1 \deff0\deflang3082\deflangfe3082{\fonttbl{\f0\froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f2\fmodern\fcharset0\fprq1{\*\panose 02070309020205020404}Courier New;})rtf",
    R"rtf({\f106\froman\fcharset238\fprq2 Times New Roman CE;}{\f107\froman\fcharset204\fprq2 Times New Roman Cyr;}{\f109\froman\fcharset161\fprq2 Times New Roman Greek;}{\f110\froman\fcharset162\fprq2 Times New Roman Tur;})rtf",
    R"rtf({\f111\froman\fcharset177\fprq2 Times New Roman (Hebrew);}{\f112\froman\fcharset178\fprq2 Times New Roman (Arabic);}{\f113\froman\fcharset186\fprq2 Times New Roman Baltic;}{\f122\fmodern\fcharset238\fprq1 Courier New CE;})rtf",
    R"rtf({\f123\fmodern\fcharset204\fprq1 Courier New Cyr;}{\f125\fmodern\fcharset161\fprq1 Courier New Greek;}{\f126\fmodern\fcharset162\fprq1 Courier New Tur;}{\f127\fmodern\fcharset177\fprq1 Courier New (Hebrew);})rtf",
    R"rtf({\f128\fmodern\fcharset178\fprq1 Courier New (Arabic);}{\f129\fmodern\fcharset186\fprq1 Courier New Baltic;}}{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red0\green255\blue0;\red255\green0\blue255;\red255\green0\blue0;)rtf",
    R"rtf(\red255\green255\blue0;\red255\green255\blue255;\red0\green0\blue128;\red0\green128\blue128;\red0\green128\blue0;\red128\green0\blue128;\red128\green0\blue0;\red128\green128\blue0;\red128\green128\blue128;\red192\green192\blue192;}{\stylesheet{)rtf",
    R"rtf(\ql \li0\ri0\widctlpar\faauto\adjustright\rin0\lin0\itap0 \fs20\lang3082\langfe3082\cgrid\langnp3082\langfenp3082 \snext0 Normal;}{\*\cs10 \additive Default Paragraph Font;}}{\info{\author nobody }{\operator Telvarin})rtf",
    R"rtf({\creatim\yr2000\mo12\dy29\hr17\min26}{\revtim\yr2002\mo3\dy6\hr9\min32}{\printim\yr2002\mo3\dy4\hr16\min32}{\version10}{\edmins16}{\nofpages1}{\nofwords167}{\nofchars954}{\*\company xyz}{\nofcharsws0}{\vern8249}})rtf",
};

constexpr std::string_view kPortrait = R"rtf(\paperw11907\paperh16840)rtf";
constexpr std::string_view kLandscape = R"rtf(\paperw16840\paperh11907)rtf";
// 1 cm left and right, 1.5 cm top and bottom, in twips.
constexpr int kMarginLeftRight = 567;
constexpr int kMarginTopBottom = 851;
constexpr std::string_view kPageSetupTail =
    R"rtf( \widowctrl\ftnbj\aenddoc\hyphhotz425\noxlattoyen\expshrtn\noultrlspc\dntblnsbdb\nospaceforul\hyphcaps0\horzdoc\dghspace120\dgvspace120\dghorigin1701\dgvorigin1984\dghshow0\dgvshow3)rtf";

// The section and its numbering levels, then the first paragraph's properties.
constexpr std::array<std::string_view, 4> kHeaderEnd{
    R"rtf(\jcompress\viewkind1\viewscale80\nolnhtadjtbl \fet0\sectd \psz9\linex0\headery851\footery851\colsx709\sectdefaultcl {\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang{\pntxta .}}{\*\pnseclvl2\pnucltr\pnstart1\pnindent720\pnhang{\pntxta .}}{\*\pnseclvl3)rtf",
    R"rtf(\pndec\pnstart1\pnindent720\pnhang{\pntxta .}}{\*\pnseclvl4\pnlcltr\pnstart1\pnindent720\pnhang{\pntxta )}}{\*\pnseclvl5\pndec\pnstart1\pnindent720\pnhang{\pntxtb (}{\pntxta )}}{\*\pnseclvl6\pnlcltr\pnstart1\pnindent720\pnhang{\pntxtb (}{\pntxta )}})rtf",
    R"rtf({\*\pnseclvl7\pnlcrm\pnstart1\pnindent720\pnhang{\pntxtb (}{\pntxta )}}{\*\pnseclvl8\pnlcltr\pnstart1\pnindent720\pnhang{\pntxtb (}{\pntxta )}}{\*\pnseclvl9\pnlcrm\pnstart1\pnindent720\pnhang{\pntxtb (}{\pntxta )}}\pard\plain )rtf",
    R"rtf(\qj \li0\ri0\nowidctlpar\faauto\adjustright\rin0\lin0\itap0 \fs20\lang3082\langfe3082\cgrid\langnp3082\langfenp3082)rtf",
};

// The bold text group at 10 points, the document's default size.
constexpr std::string_view kDefaultSizeGroup = R"rtf(\lang1034\langfe3082\cgrid0\langnp1034)rtf";

// Texts come out at 8, 10, 12 or 14 points; a size between two bands changes nothing.
struct SizeBand {
  double from;
  double to;
  std::string_view group;  // follows "}{\b" and the face
};
constexpr std::array<SizeBand, 4> kSizeBands{{
    {-HUGE_VAL, 8, R"rtf(\fs16\lang1034\langfe3082\cgrid0\langnp1034)rtf"},
    {9, 10, kDefaultSizeGroup},
    {11, 12, R"rtf(\fs24\lang1034\langfe3082\cgrid\langnp1034)rtf"},
    {13, HUGE_VAL, R"rtf(\fs28\lang1034\langfe3082\cgrid\langnp1034)rtf"},
}};

constexpr std::string_view kPageBreak = R"rtf( \page)rtf";
constexpr std::string_view kParagraph = R"rtf(\par )rtf";
constexpr std::string_view kDocumentEnd = R"rtf(\par }})rtf";

void appendNumber(std::string& out, long long number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// A character above 0x7F as its Unicode number (a signed 16-bit number, as RTF writes it) and
// the Windows-1252 byte a reader without Unicode shows instead, which \uc1 in the header
// announces: readers differ on what a raw byte means, never on these.
void appendUnicode(std::string& out, unsigned char byte, std::optional<platform::OemCodePage> oem) {
  const char32_t cp = oem ? platform::oemCodePoint(byte, *oem) : platform::ansiCodePoint(byte);
  const unsigned char fallback = oem ? platform::oemToAnsiTable(*oem)[byte] : byte;
  constexpr std::string_view kHex = "0123456789abcdef";
  out += "\\u";
  appendNumber(out,
               cp < 0x8000 ? static_cast<long long>(cp) : static_cast<long long>(cp) - 0x10000);
  out += "\\'";
  out += kHex[fallback >> 4];
  out += kHex[fallback & 0xF];
}

// The text between the bytes to escape goes in whole: a report line seldom has one.
void appendEscaped(std::string& out, std::string_view text,
                   std::optional<platform::OemCodePage> oem) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '\\' && c != '{' && c != '}' && c < 0x80) continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    if (c >= 0x80) {
      appendUnicode(out, c, oem);
    } else {
      out += '\\';
      out += static_cast<char>(c);
    }
  }
  out.append(text.substr(run));
}

class TRTFPRINT final : public TPRINTBASE {
 public:
  // Images have no place in the document.
  TPRINTBASE& PrintImage(double, double, double, double, std::string) override { return *this; }

 protected:
  void InitX() override { cPrintLibrary = "RTFPRINT"; }

  void SelPrinterX(bool, bool, bool lLandscape, std::optional<int>,
                   const std::optional<std::string>&, std::optional<int>,
                   std::optional<int>) override {
    aPrintRtf.clear();
    nPrintRtf = 10;
    lPrintRtf = lLandscape;
  }

  void BeginDocX() override {
    open();
    for (std::string_view line : kHeaderStart) aPrintRtf.add(line);
    aPrintRtf.add(pageSetup());
    for (std::string_view line : kHeaderEnd) aPrintRtf.add(line);
    aPrintRtf.add("{\\b" + std::string(face()) + std::string(kDefaultSizeGroup));
    lineEnd_ = LineEnd::Number;
  }

  void PrintDataX(double nRow, double nCol, const Value&, const std::string&, double nSize, bool,
                  const Colour&, const std::string& cAlign, double, const std::string& cText, bool,
                  double) override {
    page_.collect(*this, nRow, nCol, cText, nSize, cAlign);
  }

  void EndPageX() override {
    const std::vector<CollectedText> texts = page_.take();
    const bool tabbed = millimetres();
    double line = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const CollectedText& text = texts[i];
      if (line < text.row) {
        while (line < text.row) {
          aPrintRtf.add(kParagraph);
          ++line;
        }
        lineEnd_ = LineEnd::Plain;
        if (tabbed) appendTabStops(texts, i);
      }
      if (text.size != nPrintRtf) {
        nPrintRtf = text.size;
        appendSizeGroup(text.size);
      }
      if (tabbed) {
        lastLine() += "\\tab ";
        lineEnd_ = LineEnd::Plain;
      }
      appendText(text.text);
    }
    lastLine() += kPageBreak;
    lineEnd_ = LineEnd::Word;
  }

  void EndDocX() override {
    std::string& last = lastLine();
    if (last.ends_with(kPageBreak)) last.resize(last.size() - kPageBreak.size());
    aPrintRtf.add(kDocumentEnd);

    if (!aPrintRtf.isOpen()) open();
    std::string path;
    const Status finished = aPrintRtf.finish(path);
    if (!finished) return failOutput(finished.message());
    documentWritten(path);
    if (ImPreview) openDocument(path, Message::RtfNotAssociated);
  }

 private:
  bool millimetres() const { return cUnits == "MM"; }
  std::string_view face() const { return millimetres() ? "\\f0" : "\\f2"; }

  std::string& lastLine() { return aPrintRtf.last(); }

  // The file is made while the report runs: the lines go to it as they are finished.
  void open() { aPrintRtf.open(documentPath(Cargo, "rtf")); }

  std::string pageSetup() const {
    std::string line(lPrintRtf ? kLandscape : kPortrait);
    line += "\\margl";
    appendNumber(line, kMarginLeftRight);
    line += "\\margr";
    appendNumber(line, kMarginLeftRight);
    line += "\\margt";
    appendNumber(line, kMarginTopBottom);
    line += "\\margb";
    appendNumber(line, kMarginTopBottom);
    line += kPageSetupTail;
    return line;
  }

  // A new paragraph with one tab stop per text of its row, aligned as each text asks.
  void appendTabStops(const std::vector<CollectedText>& texts, std::size_t first) {
    std::string& out = lastLine();
    out += "}\\pard \\qj \\li0\\ri0\\nowidctlpar";
    for (std::size_t i = first; i < texts.size() && texts[i].row == texts[first].row; ++i) {
      const char align = texts[i].align.empty() ? 'L' : texts[i].align.front();
      out += align == 'R' ? "\\tqr" : align == 'C' ? "\\tqc" : "\\tql";
      out += "\\tx";
      // Ten millimetres of the page's margins lie outside the text area; 56.7 twips a mm.
      appendNumber(out, std::llround((texts[i].col - 10) * 56.7));
    }
    out += "\\faauto\\adjustright\\rin0\\lin0\\itap0 {";
    lineEnd_ = LineEnd::Plain;
  }

  // A text right after a control word gets a blank of its own first where its first character
  // would otherwise be read as part of the word, or a blank as the word's end.
  void appendText(std::string_view text) {
    if (text.empty()) return;
    std::string& out = lastLine();
    if (continuesWord(text.front())) out += ' ';
    lineEnd_ = LineEnd::Plain;
    appendEscaped(out, text, oemText);
  }

  bool continuesWord(char c) const {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    switch (lineEnd_) {
      case LineEnd::Plain: return false;
      case LineEnd::Number: return digit || c == ' ';
      case LineEnd::Word: return digit || letter || c == '-' || c == ' ';
    }
    return false;
  }

  void appendSizeGroup(double size) {
    for (const SizeBand& band : kSizeBands) {
      if (size >= band.from && size <= band.to) {
        lastLine() += "}{\\b" + std::string(face()) + std::string(band.group);
        lineEnd_ = LineEnd::Number;
        return;
      }
    }
  }

  StreamedLines aPrintRtf;  // the document's lines not yet written, in output order
  double nPrintRtf = 10;    // the font size in force at the end so far
  bool lPrintRtf = false;   // landscape
  CollectedPage page_;
  // How the last line ends: in text or a delimited word, in a control word with its number
  // (\langnp1034: a digit would lengthen the number, a blank would end the word), or in one
  // without (\page: a letter, digit or hyphen would become part of it).
  enum class LineEnd { Plain, Number, Word };
  LineEnd lineEnd_ = LineEnd::Plain;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeRtfPrint(std::string_view) { return std::make_unique<TRTFPRINT>(); }

}  // namespace folio::engine
