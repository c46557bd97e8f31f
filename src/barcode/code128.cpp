#include <array>
#include <vector>

#include "barcode/code128_check.h"
#include "barcode/symbology.h"
#include "barcode/text_rules.h"
#include "platform/ascii.h"

namespace folio::barcode {
namespace {

// Element widths in modules, bar first, of the symbol values 0-106 (ISO/IEC 15417): six
// elements over 11 modules, the Stop symbol seven over 13.
constexpr std::array<std::string_view, 107> kWidths{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  //   0
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  //   8
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  //  16
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  //  24
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  //  32
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  //  40
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  //  48
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  //  56
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  //  64
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  //  72
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  //  80
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  //  88
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  //  96
    "211214", "211232", "2331112"};                                                  // 104

constexpr int moduleCount(std::string_view widths, std::size_t from) {
  int modules = 0;
  for (std::size_t i = from; i < widths.size(); i += 2) modules += widths[i] - '0';
  return modules;
}
// Every symbol spans 11 modules (the Stop 13) with an even number of bar modules, which is
// what lets a scanner tell a misread symbol.
constexpr bool wellFormed() {
  for (std::size_t v = 0; v < kWidths.size(); ++v) {
    const std::string_view w = kWidths[v];
    const bool stop = v == 106;
    if (w.size() != (stop ? 7u : 6u)) return false;
    for (char c : w)
      if (c < '1' || c > '4') return false;
    if (moduleCount(w, 0) + moduleCount(w, 1) != (stop ? 13 : 11)) return false;
    if (moduleCount(w, 0) % 2 != 0) return false;
  }
  return true;
}
static_assert(wellFormed());

enum class Set { A, B, C };

constexpr int kShift = 98;   // in set B: the next symbol is read in set A
constexpr int kCodeC = 99;   // latch to set C, from A or B
constexpr int kCodeB = 100;  // latch to set B, from A or C
constexpr int kCodeA = 101;  // latch to set A, from B or C
constexpr int kFnc4A = 101;  // the next data character is its set-A/B value + 128
constexpr int kFnc4B = 100;
constexpr int kStartA = 103;
constexpr int kStop = 106;

// The symbols after the start symbol, with the set the scanner is in at each point.
class Symbols {
 public:
  explicit Symbols(Set start) : set_(start), checksum_(kStartA + static_cast<int>(start)) {
    values_.push_back(kStartA + static_cast<int>(start));
  }

  void pair(int value) {
    if (set_ != Set::C) latch(Set::C);
    put(value);
  }

  // One byte in set A or B, switching set or shifting where the current set lacks it.
  void character(unsigned char c) {
    if (set_ == Set::C) latch(Set::B);
    if (c >= 128) return extended(c - 128);
    if (c < 32) {
      if (set_ == Set::B) put(kShift);
      put(c + 64);
    } else {
      if (c >= 96 && set_ == Set::A) latch(Set::B);
      put(c - 32);
    }
  }

  std::string pattern() {
    values_.push_back(checksum_.value());
    values_.push_back(kStop);
    std::string modules;
    modules.reserve(values_.size() * 11 + 2);
    for (int value : values_) {
      const std::string_view widths = kWidths[static_cast<std::size_t>(value)];
      for (std::size_t i = 0; i < widths.size(); ++i)
        modules.append(static_cast<std::size_t>(widths[i] - '0'), i % 2 == 0 ? '1' : '0');
    }
    return modules;
  }

 private:
  void put(int value) {
    checksum_.add(value);
    values_.push_back(value);
  }

  void latch(Set to) {
    put(to == Set::A ? kCodeA : to == Set::B ? kCodeB : kCodeC);
    set_ = to;
  }

  // FNC4 and the byte less 128. A Shift between FNC4 and its character is read differently
  // by different scanners, so the set is latched instead where the character needs it.
  void extended(int low) {
    if (low < 32 && set_ == Set::B) latch(Set::A);
    if (low >= 96 && set_ == Set::A) latch(Set::B);
    put(set_ == Set::A ? kFnc4A : kFnc4B);
    put(low < 32 ? low + 64 : low - 32);
  }

  std::vector<int> values_;
  Set set_;
  Code128Check checksum_;
};

}  // namespace

std::string CODE128(std::string_view text, std::string_view set) {
  if (set.size() != 1) return {};
  const char letter = platform::upperAscii(set)[0];
  if (letter < 'A' || letter > 'C') return {};

  Symbols symbols(static_cast<Set>(letter - 'A'));
  if (letter != 'C') {
    for (char c : text) symbols.character(static_cast<unsigned char>(c));
    return symbols.pattern();
  }
  std::size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    if (isDigit(text[i]) && isDigit(text[i + 1])) {
      symbols.pair(digitValue(text[i]) * 10 + digitValue(text[i + 1]));
    } else {
      symbols.character(static_cast<unsigned char>(text[i]));
      symbols.character(static_cast<unsigned char>(text[i + 1]));
    }
  }
  if (i < text.size()) symbols.character(static_cast<unsigned char>(text[i]));
  return symbols.pattern();
}

}  // namespace folio::barcode
