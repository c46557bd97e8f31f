#include "engine/backends/sheets/biff_sheet.h"

#include <array>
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

void appendU16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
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

void writeBiffSheet(std::span<const std::string> lines, io::Sink& sink, BiffCodePage codePage) {
  sink.write({kStartRecord.data(), kStartRecord.size()});
  std::string record;
  appendU16(record, kCodePageRecord);
  appendU16(record, 2);
  appendU16(record, static_cast<std::uint16_t>(codePage));
  sink.write(record);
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
