/*
 * Turns a text's code-page bytes into UTF-8 for a sheet cell, dropping and counting control
 * characters. The result of textPage, chosen by face, serves as the `oem` of cellText, where
 * nullopt means the ANSI page.
 */
#include "engine/backends/sheets/cell_text.h"

#include <algorithm>
#include <array>

#include "platform/diagnostics.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

// The faces the job sets the report's text in (upper case).
constexpr std::array<std::string_view, 4> kTextFaces{"COURIER NEW", "ARIAL", "TIMES NEW ROMAN",
                                                     "MS LINEDRAW"};

// Tested on the decoded code point, so a byte from 0x80 to 0x9F stays if its page maps it to a
// printable character.
bool isControl(char32_t cp) { return (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

std::string cellText(std::string_view bytes, std::optional<platform::OemCodePage> oem,
                     std::size_t& leftOut) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 4);
  // Printable ASCII is itself in every code page here: runs of it go over whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F) continue;
    // The pending run goes out first to keep the order: for "AB\x01C", "AB" is appended at i = 2
    // and run becomes 3.
    utf8.append(bytes, run, i - run);
    run = i + 1;
    const char32_t cp = oem ? platform::oemCodePoint(byte, *oem) : platform::ansiCodePoint(byte);
    if (isControl(cp)) {
      // Added to, never reset here, so one counter can span many cells.
      ++leftOut;
    } else {
      platform::appendUtf8(utf8, cp);
    }
  }
  // After a final non-ASCII byte, run equals the size and this appends nothing.
  utf8.append(bytes, run);
  return utf8;
}

std::optional<platform::OemCodePage> textPage(std::string_view face,
                                              std::optional<platform::OemCodePage> oem) {
  if (!oem) return std::nullopt;
  const std::string upper = platform::upper1252(face);
  // The whole name must match: "Arial" does, "Arial Narrow" falls back to ANSI.
  return std::ranges::find(kTextFaces, upper) != kTextFaces.end() ? oem : std::nullopt;
}

std::string sheetFace(std::string_view face) {
  if (platform::upper1252(face) == "MS LINEDRAW") return "Courier New";
  return std::string(face);
}

void sayControlsLeftOut(std::size_t leftOut, std::string_view path) {
  if (leftOut == 0) return;
  platform::diagnostic(std::to_string(leftOut) +
                       " caracteres de control no caben en el documento " +
                       platform::utf8ToAnsi(path) + " y se omitieron");
}

}  // namespace folio::engine
