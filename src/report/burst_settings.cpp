/*
 * Finds, reads and checks the settings of a burst run. findBurstSettings chooses the path,
 * readBurstSettings loads it and parseBurstSettings takes it line by line, handing each value to
 * its setter in kKeys; the first wrong line ends the parsing. Rules that involve two keys, and the
 * default name, wait until all lines are read, so the keys may come in any order. Values are kept
 * in UTF-8, and messages are converted to ANSI as they are made.
 */
#include "report/burst_settings.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace folio::report {
namespace {

constexpr std::string_view kFileName = "BURST.INI";
// In lower case and with its brackets, since the parser lowers the whole heading before comparing.
constexpr std::string_view kSection = "[burst]";

struct Line {
  int number;
  std::string_view text;
};

// The whole message is converted in one go, so `why` has to be UTF-8 here.
Failure lineFailure(std::string_view file, int number, std::string_view why) {
  return fail(platform::utf8ToAnsi(std::string(file) + ", l\u00ednea " + std::to_string(number) +
                                   ": " + std::string(why)));
}

// Whatever is there: one that is no plain file is refused by the reader, which says what it is.
bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The text without blanks, tabs and a CR at either end.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A text of blanks alone has to leave here: substr would throw on npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

using Setter = std::optional<std::string> (*)(BurstSettings&, std::string_view value, int line);

// A key that takes one of two words: the meaning of the one given, or what is wrong with it.
template <typename T>
std::optional<std::string> oneOf(std::string_view key, std::string_view value,
                                 const std::array<std::pair<std::string_view, T>, 2>& words,
                                 T& into) {
  // The comparison is exact; any letter case is accepted only because the parser lowers the value
  // first. On no match `into` keeps what it had.
  for (const auto& [word, meaning] : words) {
    if (value != word) continue;
    into = meaning;
    return std::nullopt;
  }
  return std::string(key) + "= es " + std::string(words[0].first) + " o " +
         std::string(words[1].first) + ", no \u00ab" + std::string(value) + "\u00bb";
}

struct Key {
  std::string_view name;
  Setter set;  // nullopt when taken, else what is wrong with the value
};

// Names are in lower case, as the parser lowers a key before looking for it. A key added here must
// also go into the list in the parser's message for an unknown key and, if it takes fixed words,
// into the test that lowers values.
const std::array<Key, 5> kKeys = {{
    {"split",
     [](BurstSettings& s, std::string_view value, int) {
       return oneOf<Split>("split", value, {{{"key", Split::Key}, {"page", Split::Page}}}, s.split);
     }},
    {"key",
     [](BurstSettings& s, std::string_view value, int line) -> std::optional<std::string> {
       // The expression is only stored; it is compiled later, and the line is kept so that a
       // failure then can still name it.
       s.key = value;
       s.keyLine = line;
       return std::nullopt;
     }},
    {"name",
     [](BurstSettings& s, std::string_view value, int) -> std::optional<std::string> {
       // The parts go in the folder of the whole document, and a full stop would cut the name.
       if (value.find_first_of("/\\.") != std::string_view::npos)
         return "name= no puede llevar \u00ab/\u00bb, \u00ab\\\u00bb ni \u00ab.\u00bb";
       s.name = value;
       return std::nullopt;
     }},
    {"mail",
     [](BurstSettings& s, std::string_view value, int) {
       return oneOf<bool>("mail", value, {{{"yes", true}, {"no", false}}}, s.mail);
     }},
    {"address",
     [](BurstSettings& s, std::string_view value, int line) -> std::optional<std::string> {
       s.address = value;
       s.addressLine = line;
       return std::nullopt;
     }},
}};

}  // namespace

Result<BurstSettings> parseBurstSettings(std::string_view text, std::string_view file) {
  BurstSettings settings;
  settings.file = file;
  // Written by a DOS or Windows editor, it may be in Windows-1252 or carry a byte-order mark.
  std::string utf8 = platform::isUtf8(text) ? std::string(text) : platform::ansiToUtf8(text);
  // A view into utf8, as are the lines cut from it, so utf8 must stay unchanged during the loop.
  std::string_view rest = utf8;
  // Left in place, the mark would stand before the "[" of a heading on the first line and hide it.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  bool inSection = false, sawSection = false;
  // Every line is counted, blank ones, comments and other sections included, so the numbers match
  // those of an editor.
  for (int number = 1; !rest.empty(); ++number) {
    // A last line without a newline gives npos, cut here to the size; the same limit on end + 1
    // keeps remove_prefix in range.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = trimmed(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // A comment needs a line of its own: a ";" or "#" further on belongs to the value, as an
    // expression may contain one.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other heading closes the section, and a second [burst] opens it again, adding to the
      // same settings.
      inSection = platform::lowerAscii(line) == kSection;
      sawSection = sawSection || inSection;
      continue;
    }
    if (!inSection) continue;
    // The first "=" divides the line, so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return lineFailure(file, number,
                         "se espera clave=valor: \u00ab" + std::string(line) + "\u00bb");
    const std::string key = platform::lowerAscii(trimmed(line.substr(0, equals)));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const Key* known = nullptr;
    for (const Key& k : kKeys)
      if (k.name == key) known = &k;
    if (!known)
      return lineFailure(file, number,
                         "clave desconocida \u00ab" + key +
                             "\u00bb (se admiten split, key, name, mail y address)");
    // Only the keys with fixed words are lowered; in an expression or a name the letter case has a
    // meaning.
    const std::string lowered = known->name == "split" || known->name == "mail"
                                    ? platform::lowerAscii(value)
                                    : std::string(value);
    // A key given twice keeps its last value.
    if (auto wrong = known->set(settings, lowered, number))
      return lineFailure(file, number, *wrong);
  }
  if (!sawSection)
    return fail(platform::utf8ToAnsi(std::string(file) + ": falta la secci\u00f3n [burst]"));
  // "key=" with nothing after it counts as missing, and so does an empty address below.
  if (settings.split == Split::Key && settings.key.empty())
    return fail(platform::utf8ToAnsi(std::string(file) + ": split=key necesita key="));
  if (settings.mail && settings.address.empty())
    return fail(platform::utf8ToAnsi(std::string(file) + ": mail=yes necesita address="));
  // Under split=page keys may be missing or repeated, so the default name goes by number: the
  // third part of "may" is "may 3".
  if (settings.name.empty())
    settings.name = settings.split == Split::Key ? "{key}" : "{report} {n}";
  return settings;
}

std::optional<std::string> findBurstSettings(bool spooler) {
  // The path is returned without looking whether it exists, so a wrong one fails in the reader
  // instead of giving way to another file. A variable set to nothing counts as unset.
  if (const char* named = std::getenv("FOLIOPRN_BURST"); named && *named) return std::string(named);
  std::vector<std::string> places;
  // The spool folder goes before the current one, and the first file present is used alone; the
  // two are not merged.
  if (spooler)
    places.push_back(platform::resolvePath(platform::spoolFolder() + "/" + std::string(kFileName)));
  places.push_back(platform::resolvePath(kFileName));
  for (const std::string& place : places)
    if (exists(place)) return place;
  return std::nullopt;
}

Result<BurstSettings> readBurstSettings(const std::string& hostPath) {
  auto text = platform::readSettingsFile(hostPath);
  if (!text) return text.failure();
  return parseBurstSettings(*text, hostPath);
}

}  // namespace folio::report
