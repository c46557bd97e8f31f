#include "engine/backends/sheets/biff_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/text.h"

namespace folio::engine {
namespace {

// BIFF2 records, little-endian: type, length, body. The start record names the version (2)
// and what follows: 0x0010, a worksheet. Readers that check the type refuse anything else.
constexpr std::array<char, 8> kStartRecord{0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00};
constexpr std::array<char, 4> kEndRecord{0x0A, 0x00, 0x00, 0x00};
constexpr std::uint16_t kLabelRecord = 0x0004;
constexpr std::uint16_t kCodePageRecord = 0x0042;
constexpr std::uint16_t kFontRecord = 0x0031;
constexpr std::uint16_t kFormatRecord = 0x0043;  // XF: the cell format of index 0
constexpr std::string_view kFace = "Courier New";
constexpr int kTwipsPerPoint = 20;

void appendU16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void writeRecord(io::Sink& sink, std::uint16_t type, std::string_view body) {
  std::string record;
  appendU16(record, type);
  appendU16(record, body.size());
  record += body;
  sink.write(record);
}

// The font's height in twips, no options (regular, upright), its name's length and name.
void writeFont(io::Sink& sink, double points) {
  const double twips = std::clamp(points, 1.0, 409.0) * kTwipsPerPoint;
  std::string body;
  appendU16(body, static_cast<std::size_t>(std::lround(twips)));
  appendU16(body, 0);
  body += static_cast<char>(kFace.size());
  body += kFace;
  writeRecord(sink, kFontRecord, body);
}

void writeLabel(io::Sink& sink, std::size_t row, std::size_t column, std::string_view text) {
  std::string record;
  record.reserve(12 + text.size());
  appendU16(record, kLabelRecord);
  appendU16(record, 8 + text.size());
  appendU16(record, row);
  appendU16(record, column);
  record.append(3, '\0');  // cell attributes: none
  record += static_cast<char>(text.size());
  record += text;
  sink.write(record);
}

}  // namespace

void writeBiffSheet(std::span<const std::string> lines, io::Sink& sink, BiffCodePage codePage,
                    double points) {
  sink.write({kStartRecord.data(), kStartRecord.size()});
  std::string codePageNumber;
  appendU16(codePageNumber, static_cast<std::uint16_t>(codePage));
  writeRecord(sink, kCodePageRecord, codePageNumber);
  writeFont(sink, points);
  // Font 0, number format 0 (General), locked, aligned as the value: what cell attributes of
  // all zeros name.
  writeRecord(sink, kFormatRecord, std::string_view("\x00\x00\x40\x00", 4));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::string_view rest = platform::trimTrailingBlanks(lines[row]);
    std::size_t column = 0;
    do {
      const std::string_view cell = rest.substr(0, kBiffMaxCellBytes);
      writeLabel(sink, row, column++, cell);
      rest.remove_prefix(cell.size());
    } while (!rest.empty());
  }
  sink.write({kEndRecord.data(), kEndRecord.size()});
}

}  // namespace folio::engine
