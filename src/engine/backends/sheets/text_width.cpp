/*
 * Works out how wide text is by adding up, byte by byte, advances from the Liberation tables.
 * textPoints picks a face by name and style, then that face's 256-entry table for the code page,
 * and scales the sum to points; digitPoints measures the ten digits through it. The tables are
 * built together on first use and only read afterwards.
 */
#include "engine/backends/sheets/text_width.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/backends/sheets/liberation_advances.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

enum class Family { Mono, Sans, Serif };

Family familyOf(std::string_view name) {
  const std::string upper = platform::upper1252(name);
  if (upper == "ARIAL") return Family::Sans;
  if (upper == "TIMES NEW ROMAN") return Family::Serif;
  return Family::Mono;  // Courier New, and the faces of no text size (barcode fonts) as it
}

// The index takes kLiberationFaces as four styles per family, in Family's order: plain, bold,
// italic, bold italic. Bold italic Arial is 1 * 4 + 3 = 7.
const LiberationFace& faceOf(const CellFace& face) {
  const auto style = (face.bold ? 1 : 0) + (face.italic ? 2 : 0);
  return kLiberationFaces[static_cast<std::size_t>(familyOf(face.name)) * 4 + style];
}

// A face's advances by byte for one code page, in its em units.
using ByteAdvances = std::array<std::uint16_t, 256>;

ByteAdvances byteAdvances(const LiberationFace& face, std::optional<platform::OemCodePage> oem) {
  ByteAdvances table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<unsigned char>(byte);
    const char32_t cp = oem ? platform::oemCodePoint(c, *oem) : platform::ansiCodePoint(c);
    // The binary search needs kMeasuredCharacters in ascending order; a character it lacks keeps
    // the advance 0.
    const auto at = std::lower_bound(kMeasuredCharacters.begin(), kMeasuredCharacters.end(), cp);
    if (at != kMeasuredCharacters.end() && *at == cp)
      table[byte] = face.advances[static_cast<std::size_t>(at - kMeasuredCharacters.begin())];
  }
  return table;
}

// Every face's table for Windows-1252, CP850 and CP437, made once.
const ByteAdvances& advancesFor(const LiberationFace& face,
                                std::optional<platform::OemCodePage> oem) {
  constexpr std::array<std::optional<platform::OemCodePage>, 3> kPages{
      std::nullopt, platform::OemCodePage::Cp850, platform::OemCodePage::Cp437};
  static const auto tables = [&] {
    std::array<std::array<ByteAdvances, kPages.size()>, kLiberationFaces.size()> all{};
    for (std::size_t f = 0; f < kLiberationFaces.size(); ++f)
      for (std::size_t p = 0; p < kPages.size(); ++p)
        all[f][p] = byteAdvances(kLiberationFaces[f], kPages[p]);
    return all;
  }();
  // kPages has to name every page callers pass: for any other, find gives an index past the last
  // table.
  const auto page =
      static_cast<std::size_t>(std::find(kPages.begin(), kPages.end(), oem) - kPages.begin());
  // The index comes from the address, so face must be an element of kLiberationFaces, not a copy.
  return tables[static_cast<std::size_t>(&face - kLiberationFaces.data())][page];
}

}  // namespace

double textPoints(std::string_view bytes, std::optional<platform::OemCodePage> oem,
                  const CellFace& face) {
  const LiberationFace& liberation = faceOf(face);
  const ByteAdvances& advances = advancesFor(liberation, oem);
  std::uint64_t units = 0;
  for (char c : bytes) units += advances[static_cast<unsigned char>(c)];
  // A sum of 4096 units at 2048 per em and 12 points is 4096 * 12 / 2048 = 24 points.
  return static_cast<double>(units) * face.points / liberation.unitsPerEm;
}

double digitPoints(const CellFace& face) {
  double widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit)
    widest = std::max(widest, textPoints(std::string_view(&digit, 1), std::nullopt, face));
  return widest;
}

}  // namespace folio::engine
