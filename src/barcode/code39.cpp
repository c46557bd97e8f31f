#include <array>

#include "barcode/elements.h"
#include "barcode/symbology.h"
#include "barcode/table_checks.h"
#include "barcode/text_rules.h"
#include "platform/ascii.h"

namespace folio::barcode {
namespace {

// The Code 39 characters in the order of their check values 0-42 (ISO/IEC 16388).
constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Nine elements per character, bar first, three of them wide.
constexpr std::array<std::string_view, 43> kElements{
    "nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw",  // 0-4
    "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw", "wnnwnnwnn", "nnwwnnwnn",  // 5-9
    "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn",  // A-E
    "nnwnwwnnn", "nnnnnwwnw", "wnnnnwwnn", "nnwnnwwnn", "nnnnwwwnn",  // F-J
    "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww", "wnnnwnnwn",  // K-O
    "nnwnwnnwn", "nnnnnnwww", "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn",  // P-T
    "wwnnnnnnw", "nwwnnnnnw", "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn",  // U-Y
    "nwwnwnnnn", "nwnnnnwnw", "wwnnnnwnn", "nwwnnnwnn", "nwnwnwnnn",  // Z - . blank $
    "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn"};                           // / + %
constexpr std::string_view kStartStop = "nwnnwnwnn";                  // *

static_assert(kCharacters.size() == kElements.size());
static_assert(allEntries(kElements, 9, "nw") && allEntries(std::array{kStartStop}, 9, "nw"));
static_assert([] {
  for (std::string_view e : kElements)
    if (countOf(e, 'w') != 3) return false;
  return true;
}());

constexpr std::size_t kMaxCharacters = 32;

// A character and the narrow space that separates it from the next.
void appendCharacter(std::string& modules, std::string_view elements) {
  appendElements(modules, elements);
  modules += '0';
}

}  // namespace

std::string CODE3_9(std::string_view text, Check check) {
  const std::string data = platform::upperAscii(text.substr(0, kMaxCharacters));
  std::string modules;
  modules.reserve((data.size() + 3) * 16);
  appendCharacter(modules, kStartStop);
  std::size_t sum = 0;
  for (char c : data) {
    // "*" inside the data would end the symbol for a scanner; it is skipped like any other
    // character Code 39 cannot carry.
    const std::size_t value = kCharacters.find(c);
    if (value == std::string_view::npos) continue;
    appendCharacter(modules, kElements[value]);
    sum += value;
  }
  if (check == Check::With) appendCharacter(modules, kElements[sum % kElements.size()]);
  appendCharacter(modules, kStartStop);
  return modules;
}

}  // namespace folio::barcode
