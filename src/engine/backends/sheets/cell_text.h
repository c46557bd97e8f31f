#pragma once
// How the sheets (the workbook, the HTML page, the office document) hold a report's text: as
// Unicode, from the code page the report's bytes are in, without the control characters none of
// these formats can hold, in a face that has every character written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace folio::engine {

// The text in UTF-8, its bytes read in Windows-1252 or with `oem` (/NOANSI) in that DOS code
// page, without the control characters: the C0 controls but the tab, DEL and the C1 controls
// (XML and HTML refuse them, and readers show the workbook's escapes for them as they stand).
// `leftOut` counts those left out.
std::string cellText(std::string_view bytes, std::optional<platform::OemCodePage> oem,
                     std::size_t& leftOut);

// The code page a text in `face` is read in: with /NOANSI (`oem`), the DOS page for the report's
// own text faces; the glyph strings sent in a barcode font are numbered as Windows-1252
// whatever page the report is in.
std::optional<platform::OemCodePage> textPage(std::string_view face,
                                              std::optional<platform::OemCodePage> oem);

// The face a sheet names for the job's face: the line-drawing face of /NOANSI draws the boxes on
// the printers, but a sheet holds them as Unicode characters, which Courier New has.
std::string sheetFace(std::string_view face);

// Says on stderr, once for the document at `path` (UTF-8), how many control characters were
// left out of it; nothing when none were.
void sayControlsLeftOut(std::size_t leftOut, std::string_view path);

}  // namespace folio::engine
