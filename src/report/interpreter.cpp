#include "report/interpreter.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/message_pump.h"
#include "report/barcode_fields.h"

namespace folio::report {
namespace {

enum class Code : std::uint8_t { Text, End, PrintLine, NextRow, PageBreak, Size, Bold, Barcode };

// Every byte belongs to exactly one row of this table; bytes not listed are text.
constexpr std::array<Code, 256> kCodes = [] {
  std::array<Code, 256> codes{};
  codes[0x00] = Code::End;
  codes[0x0D] = Code::PrintLine;
  codes[0x0A] = Code::NextRow;
  codes[0x0C] = Code::PageBreak;
  for (int b : {0x0E, 0x0F, 0x10, 0x11, 0x12, 0x14}) codes[b] = Code::Size;
  codes[0x13] = Code::Bold;
  for (int b = 0x15; b <= 0x1C; ++b) codes[b] = Code::Barcode;
  return codes;
}();

// Every code lies below this byte, so a stretch of bytes none of which is below it is text.
constexpr unsigned char kFirstSureText = 0x1D;
static_assert([] {
  for (int b = kFirstSureText; b < 256; ++b)
    if (kCodes[b] != Code::Text) return false;
  return true;
}());

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of `word` below kFirstSureText. A borrow may flag a byte after the
// first such one, never before it: the lowest flag is exact.
constexpr std::uint64_t lowBytes(std::uint64_t word) {
  return (word - kOnes * kFirstSureText) & ~word & kHighBits;
}
static_assert(lowBytes(0x4141410D41414141ull) == 0x0000008000000000ull &&
              lowBytes(0x41FFA01D20414141ull) == 0 && lowBytes(0x414141414141411Cull) == 0x80);

// The end of the run of text bytes that begins at `p`. Eight bytes at a time go by while none
// is below kFirstSureText; at one that is, the byte itself decides (a tab is text, for one).
const char* endOfText(const char* p, const char* end) {
  auto isText = [](char c) { return kCodes[static_cast<unsigned char>(c)] == Code::Text; };
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      std::uint64_t low = lowBytes(word);
      if (!low) {
        p += 8;
        continue;
      }
      p += std::countr_zero(low) / 8;
      if (!isText(*p)) return p;
      ++p;
    }
  }
  while (p < end && isText(*p)) ++p;
  return p;
}

constexpr double sizeOf(unsigned char code) {
  switch (code) {
    case 0x0E: return 14;
    case 0x0F: return 7;
    case 0x10: return 8;
    case 0x11: return 10;
    case 0x12: return 12;
    default: return 6;  // 0x14
  }
}

template <bool kProcessMessages>
class Stream {
 public:
  Stream(engine::TPRINTBASE& engine, const StreamSettings& settings)
      : engine_(engine),
        settings_(settings),
        lineValue_(std::string()),
        line_(std::get<std::string>(lineValue_.data)),
        fontSize_(settings.fontSize) {}

  StreamEnd run(ReportFile& file) {
    if (!interpret(file)) return StreamEnd::Released;
    file.close();
    printLine();
    return StreamEnd::Finished;
  }

 private:
  // False when the program was released. Messages are processed before every byte, as
  // PendingMessages counts them; the calls owed for bytes that change nothing outside the
  // stream (text, LF, size and bold codes) are made together before the next byte that prints
  // or ends the stream, and at the end of each chunk. The handler thus runs at the same counts,
  // and nothing is printed once it has released the program.
  bool interpret(ReportFile& file) {
    platform::PendingMessages pendingMessages;
    size_t owed = 0;
    // [&]: with the message calls compiled out the counter is not used, and names none.
    auto settle = [&] {
      [[maybe_unused]] size_t calls = std::exchange(owed, 0);
      if constexpr (kProcessMessages) return pendingMessages.calls(calls);
      return true;
    };
    for (auto chunk = file.nextChunk(); !chunk.empty(); chunk = file.nextChunk()) {
      const char* p = chunk.data();
      const char* end = p + chunk.size();
      while (p < end) {
        auto byte = static_cast<unsigned char>(*p);
        Code code = kCodes[byte];
        if (code == Code::Text) {
          const char* run = p;
          p = endOfText(p + 1, end);
          (inField_ ? barcode_ : line_).append(run, p);
          owed += static_cast<size_t>(p - run);
          continue;
        }
        ++owed;
        if (!changesNothingOutside(code) && !settle()) return false;
        if (code == Code::End) return true;
        ++p;
        act(byte, code);
      }
      if (!settle()) return false;
    }
    return true;
  }

  static constexpr bool changesNothingOutside(Code code) {
    return code == Code::NextRow || code == Code::Size || code == Code::Bold;
  }

  void act(unsigned char byte, Code code) {
    switch (code) {
      case Code::Text: break;  // taken in runs by interpret()
      case Code::PrintLine: printLine(); break;
      case Code::NextRow: ++row_; break;
      case Code::PageBreak: pageBreak(); break;
      case Code::Size: fontSize_ = sizeOf(byte); break;
      case Code::Bold: bold_ = !bold_; break;
      case Code::Barcode: delimiter(byte); break;
      case Code::End: break;  // taken by interpret()
    }
  }

  void printLine() {
    if (settings_.convert) platform::oemToAnsiInPlace(line_, settings_.codePage);
    engine_.PrintData(row_, settings_.margin, lineValue_, settings_.fontFace, fontSize_, bold_);
    line_.clear();
  }

  void pageBreak() {
    printLine();
    engine_.EndPage();
    engine_.BeginPage();
    row_ = 1;
    if (settings_.afterPageBreak) settings_.afterPageBreak();
  }

  void delimiter(unsigned char byte) {
    if (!inField_) {
      inField_ = true;
      barcode_.clear();
      return;
    }
    inField_ = false;
    const BarcodeField& field = barcodeField(byte);
    double column = settings_.margin + settings_.barcodeMargin;
    if (settings_.drawBarcodes) {
      engine_.PrintBarcode(row_, column, barcode_, std::string(field.type), std::nullopt,
                           std::nullopt, field.moduleWidth, field.barHeight);
    } else if (!engine_.showsBarcodeFont(field.fontFamily)) {
      engine_.PrintFontFormBarcode(row_, column, field.fontFormBars(barcode_), field.moduleWidth,
                                   field.fontSize);
    } else {
      engine_.PrintData(row_, column, engine::Value(field.encode(barcode_)),
                        std::string(field.fontFamily), field.fontSize);
    }
    ++row_;
    line_.clear();
  }

  engine::TPRINTBASE& engine_;
  const StreamSettings& settings_;
  double row_ = 1;           // NCONTLIN
  engine::Value lineValue_;  // the line as PrintData takes it, reused from line to line
  std::string& line_;        // CLINEA, inside lineValue_
  std::string barcode_;      // CBARRA
  double fontSize_;          // NFONTN
  bool bold_ = false;        // WBOLD
  bool inField_ = false;     // WBARRAS
};

}  // namespace

StreamEnd runStream(ReportFile& file, engine::TPRINTBASE& engine, const StreamSettings& settings) {
  return Stream<true>(engine, settings).run(file);
}

StreamEnd detail::runStreamWithoutMessages(ReportFile& file, engine::TPRINTBASE& engine,
                                           const StreamSettings& settings) {
  return Stream<false>(engine, settings).run(file);
}

}  // namespace folio::report
