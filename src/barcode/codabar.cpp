#include <array>

#include "barcode/elements.h"
#include "barcode/symbology.h"
#include "barcode/table_checks.h"
#include "barcode/text_rules.h"
#include "platform/ascii.h"

namespace folio::barcode {
namespace {

// The Codabar characters; the last four are other names of the start/stop letters A-D.
constexpr std::string_view kCharacters = "0123456789-$:/.+ABCDTN*E";
constexpr std::size_t kAliases = 4;

// Seven elements per character, bar first.
constexpr std::array<std::string_view, 20> kElements{
    "nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn",   // 0-4
    "wnnnnwn", "nwnnnnw", "nwnnwnn", "nwwnnnn", "wnnwnnn",   // 5-9
    "nnnwwnn", "nnwwnnn", "wnnnwnw", "wnwnnnw", "wnwnwnn",   // - $ : / .
    "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn"};  // + A B C D

static_assert(kCharacters.size() == kElements.size() + kAliases);
static_assert(allEntries(kElements, 7, "nw"));

}  // namespace

std::string CODABAR(std::string_view text) {
  std::string modules;
  modules.reserve(text.size() * 12);
  for (char c : platform::upperAscii(text)) {
    std::size_t index = kCharacters.find(c);
    if (index == std::string_view::npos) continue;
    if (index >= kElements.size()) index -= kAliases;
    appendElements(modules, kElements[index]);
    modules += '0';
  }
  return modules;
}

}  // namespace folio::barcode
