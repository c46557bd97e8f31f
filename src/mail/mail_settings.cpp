#include "mail/mail_settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace folio::mail {
namespace {

constexpr size_t kValueCharacters = 80;

// The first `count` characters of UTF-8 text; a character is never cut in two.
std::string_view firstCharacters(std::string_view text, size_t count) {
  // Counts the bytes that start a character and stops at the start of the one after the last
  // wanted, so continuation bytes stay with their character. With "añb" and a count of 2 it stops
  // at byte 3 and returns "añ".
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    if (!continuation && count-- == 0) break;
  }
  return text.substr(0, i);
}

// The first kSettingsLines lines of `text`. Lines end at LF (a CR before it goes with the
// trailing blanks); a file of CR-only line ends, as old editors wrote, is split at CR instead.
std::vector<std::string> splitLines(std::string_view text) {
  // A single LF anywhere makes LF the line end for the whole text.
  const char end = text.find('\n') == std::string_view::npos ? '\r' : '\n';
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < kSettingsLines) {
    // A last line without a line end runs to the end of the text; the same limit on the prefix
    // below keeps the step past the line end from overrunning it.
    size_t at = std::min(text.find(end), text.size());
    std::string line(text.substr(0, at));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(std::move(line));
    text.remove_prefix(std::min(at + 1, text.size()));
  }
  return lines;
}

// "25 x" gives 25, "-5" gives -5 and "abc" gives 0. Digits are taken only while the number is
// below kLargest, where times ten plus nine still fits; later ones are dropped, so an overlong
// number stays huge instead of overflowing.
long long leadingWhole(std::string_view value) {
  size_t i = 0;
  const bool negative = !value.empty() && value[0] == '-';
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) ++i;
  long long number = 0;
  constexpr long long kLargest = std::numeric_limits<long long>::max() / 10 - 9;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    if (number < kLargest) number = number * 10 + (value[i] - '0');
  return negative ? -number : number;
}

// ".F." and ".f. text" are no; ".t.", "no" and an empty value are all yes.
bool yes(std::string_view value) {
  const bool no = value.size() >= 3 && value[0] == '.' && (value[1] == 'f' || value[1] == 'F') &&
                  value[2] == '.';
  return !no;
}

}  // namespace

std::string settingsFileName(int nMode) { return nMode == 1 ? "maildat1.txt" : "maildat2.txt"; }

std::optional<std::string> findSettingsFile(int nMode) {
  std::string path = platform::resolvePath(settingsFileName(nMode));
  // Whatever the name is (a folder, a pipe) is the reader's to refuse, saying what it is.
  struct stat info;
  // Any failure of stat counts as no file, so a link that leads nowhere gives nullopt too.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return path;
}

Result<std::vector<std::string>> AFILELOAD(const std::string& hostPath) {
  auto text = platform::readSettingsFile(hostPath);
  if (!text) return text.failure();
  std::vector<std::string> lines = splitLines(*text);
  // One malformed line has all the lines converted, since a file has one encoding. Splitting can
  // come first because CR, LF and the blank are the same single bytes in UTF-8 and Windows-1252.
  const bool utf8 = std::all_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return platform::isUtf8(line); });
  if (!utf8)
    for (auto& line : lines) line = platform::ansiToUtf8(line);
  return lines;
}

// "Port:= 587" gives "587", and "x25", having no ":=", gives "25". The cut comes before the trim,
// so leading blanks count towards the 80: three of them leave room for 77 characters.
std::string MP(std::string_view cLine, ValueLength length) {
  size_t at = cLine.find(":=");
  std::string_view value = at != std::string_view::npos
                               ? cLine.substr(at + 2)
                               : cLine.substr(std::min<size_t>(1, cLine.size()));
  if (length == ValueLength::Cut) value = firstCharacters(value, kValueCharacters);
  return std::string(platform::trimLeadingBlanks(value));
}

MailSettings typeSettings(const std::vector<std::string>& lines) {
  // Line numbers start at 1, the vector at 0. A missing line gives an empty value, hence 0 for a
  // number and yes for a yes/no, so a short file asks for a secure connection and no login.
  auto value = [&](size_t number, ValueLength length = ValueLength::Cut) {
    return number <= lines.size() ? MP(lines[number - 1], length) : std::string();
  };
  MailSettings s;
  s.server = value(1);
  s.port = leadingWhole(value(2));
  s.from = value(3);
  s.to = value(4);
  s.cc = value(5);
  s.bcc = value(6);
  s.body = value(7, ValueLength::Whole);
  s.subject = value(8);
  s.attachments = value(9, ValueLength::Whole);
  s.user = value(10);
  s.password = value(11);
  s.popServer = value(12);
  s.priority = leadingWhole(value(13));
  s.readReceipt = yes(value(14));
  s.trace = yes(value(15));
  s.popBeforeSmtp = yes(value(16));
  s.withoutLogin = yes(value(17));
  s.timeoutMs = leadingWhole(value(18));
  s.replyTo = value(19);
  s.secure = yes(value(20));
  s.smtpPassword = value(21);
  s.charset = value(22);
  s.encoding = value(23);
  return s;
}

std::vector<std::string> attachmentList(std::string_view line9, std::string_view documentFile) {
  if (platform::isBlank(line9)) return {std::string(documentFile)};
  // {"a.txt", "b.txt"} becomes a.txt, b.txt and then the pieces "a.txt" and " b.txt", the second
  // with its blank. The piece after the last comma is added below the loop, so the list has at
  // least one entry.
  std::string names;
  for (char c : line9)
    if (c != '{' && c != '}' && c != '"') names += c;
  std::vector<std::string> list;
  size_t start = 0;
  for (size_t comma; (comma = names.find(',', start)) != std::string::npos; start = comma + 1)
    list.push_back(names.substr(start, comma - start));
  list.push_back(names.substr(start));
  return list;
}

}  // namespace folio::mail
