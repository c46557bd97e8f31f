/*
 * Builds the text parts of a mail's header: mailbox lists, subject, date, priority lines,
 * attachment names and media types. messageHeaders puts them together, and the other public
 * functions can be used alone. Values are cleaned of control characters first and encoded
 * afterwards; the order matters, because encoding folds long text with CR LF, which the cleaning
 * would turn into blanks. ASCII text passes through unencoded, and anything else becomes UTF-8
 * encoded words.
 */
#include "mail/mail_message.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "platform/ascii.h"
#include "platform/codepage.h"

namespace folio::mail {
namespace {

// The documents this program writes first, then what users commonly attach beside them.
struct MediaType {
  std::string_view extension;
  std::string_view type;
};
constexpr std::array<MediaType, 22> kMediaTypes = {{
    {"pdf", "application/pdf"},
    {"rtf", "application/rtf"},
    {"csv", "text/csv"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"html", "text/html"},
    {"htm", "text/html"},
    {"txt", "text/plain"},
    {"prn", "application/octet-stream"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xml", "application/xml"},
    {"zip", "application/zip"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
}};

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Room for the encoded text in one encoded word: 75 characters less "=?UTF-8?Q?" and "?=".
constexpr size_t kEncodedWordText = 75 - 12;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Control characters, CR and LF among them, would end the header or start another.
std::string withoutControls(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are left alone, so UTF-8 characters survive. A blank replaces each
    // control character, which keeps the words on either side apart.
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return out;
}

// RFC 2047 "Q": what may stand for itself in a phrase stays, a blank is "_", the rest =XX.
std::string qEncoded(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
      (byte >= '0' && byte <= '9') || byte == '!' || byte == '*' || byte == '+' || byte == '-' ||
      byte == '/')
    return std::string(1, static_cast<char>(byte));
  if (byte == ' ') return "_";
  constexpr char kHex[] = "0123456789ABCDEF";
  // One byte gives three characters, high half first: 0xC3 becomes "=C3".
  return {'=', kHex[byte >> 4], kHex[byte & 0xF]};
}

// Length of a character by its lead byte. A stray continuation byte (0x80 to 0xBF) counts as one,
// so the loop in encodedWords moves on even through malformed text.
size_t utf8Length(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Splits the text into encoded words without cutting a character in two, since each word must
// decode on its own. An "é" takes six characters ("=C3=A9"), so ten fit in the 63 available and
// the eleventh opens a new word.
std::vector<std::string> encodedWords(std::string_view text) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < text.size();) {
    // The minimum keeps a character cut off at the end of the text from reading past it.
    size_t length = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string character;
    for (size_t k = 0; k < length; ++k)
      character += qEncoded(static_cast<unsigned char>(text[i + k]));
    if (words.back().size() + character.size() > kEncodedWordText) words.emplace_back();
    words.back() += character;
    i += length;
  }
  for (auto& word : words) word = "=?UTF-8?Q?" + word + "?=";
  return words;
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

// A mailbox whose display name is not ASCII gets the name encoded; the address stays as it is.
std::string mailboxHeader(std::string_view mailbox) {
  size_t open = mailbox.rfind('<');
  if (platform::isAscii(mailbox) || open == std::string_view::npos) return std::string(mailbox);
  std::string_view name = trimmed(mailbox.substr(0, open));
  // The quotes are syntax and not part of the name, and an encoded word may not stand inside a
  // quoted string.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  return headerText(name) + " " + std::string(mailbox.substr(open));
}

std::string mailboxListHeader(std::string_view list) {
  std::string out;
  for (const auto& mailbox : mailboxes(list)) {
    if (!out.empty()) out += ", ";
    out += mailboxHeader(mailbox);
  }
  return out;
}

}  // namespace

// Splits a list at commas and semicolons, except inside quotes or angle brackets: "Ventas, Madrid"
// in quotes stays one name. Empty entries are dropped, so "a,,b;" gives two mailboxes and a blank
// list gives none.
std::vector<std::string> mailboxes(std::string_view list) {
  std::vector<std::string> found;
  std::string current;
  bool quoted = false;
  bool angled = false;
  auto finish = [&] {
    std::string_view mailbox = trimmed(current);
    if (!mailbox.empty()) found.emplace_back(mailbox);
    current.clear();
  };
  for (char c : list) {
    // A quote inside angle brackets does not count, and neither does a bracket inside quotes, so
    // neither state can be switched by the other's text.
    if (c == '"' && !angled) quoted = !quoted;
    if (c == '<' && !quoted) angled = true;
    if (c == '>' && !quoted) angled = false;
    if ((c == ',' || c == ';') && !quoted && !angled) {
      finish();
      continue;
    }
    current += c;
  }
  finish();
  return found;
}

// The part between the last "<" and the last ">" when they come in that order, otherwise the whole
// mailbox.
std::string addressOf(std::string_view mailbox) {
  size_t open = mailbox.rfind('<');
  size_t close = mailbox.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open)
    mailbox = mailbox.substr(open + 1, close - open - 1);
  // trimmed returns a view into the temporary from withoutControls. That string lives to the end
  // of the full expression, so the copy must be made here and the view not kept.
  return std::string(trimmed(withoutControls(mailbox)));
}

std::string headerText(std::string_view text) {
  if (platform::isAscii(text)) return std::string(text);
  // The line break and blank fold the header. Readers drop white space between adjacent encoded
  // words, so the pieces join up again without a gap.
  return joined(encodedWords(text), "\r\n ");
}

std::string attachmentName(std::string_view hostPath) {
  // With no slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the name.
  std::string name(hostPath.substr(hostPath.find_last_of('/') + 1));
  if (!platform::isUtf8(name)) name = platform::ansiToUtf8(name);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || c == '\\') c = '_';
  if (platform::isAscii(name)) return name;
  // Encoded words in the quoted name, on one line: what mail programs read, and Python too.
  return joined(encodedWords(name), " ");
}

// Always in UTC, with day and month names from the fixed tables, so the process locale cannot
// change them. The epoch gives "Thu, 01 Jan 1970 00:00:00 +0000".
std::string mailDate(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char digits[32];
  // The "%s" reads up to a terminating null, which the table entries have because they view string
  // literals.
  std::snprintf(digits, sizeof digits, "%02d %s %04d %02d:%02d:%02d +0000", utc.tm_mday,
                kMonths[static_cast<size_t>(utc.tm_mon)].data(), utc.tm_year + 1900, utc.tm_hour,
                utc.tm_min, utc.tm_sec);
  return std::string(kDays[static_cast<size_t>(utc.tm_wday)]) + ", " + digits;
}

// Priority 3 and any value outside 1 to 5 give no lines at all, which leaves the mail at normal
// priority.
std::vector<std::string> priorityHeaders(long long priority) {
  switch (priority) {
    case 1: return {"X-Priority: 1 (Highest)", "X-MSMail-Priority: High", "Importance: High"};
    case 2: return {"X-Priority: 2 (High)", "X-MSMail-Priority: High", "Importance: High"};
    case 4: return {"X-Priority: 4 (Low)", "X-MSMail-Priority: Low", "Importance: Low"};
    case 5: return {"X-Priority: 5 (Lowest)", "X-MSMail-Priority: Low", "Importance: Low"};
    default: return {};
  }
}

// From, To, Subject, Date and Message-ID are written each time; Cc and Reply-To only when their
// lists hold a mailbox.
std::vector<std::string> messageHeaders(const MailMessage& message,
                                        std::chrono::system_clock::time_point date,
                                        std::string_view messageId) {
  std::vector<std::string> headers;
  auto add = [&](std::string_view name, const std::string& value) {
    headers.push_back(std::string(name) + ": " + value);
  };
  // Kept in a variable because the read receipt below takes its address from the same cleaned
  // text.
  const std::string from = withoutControls(message.from);
  add("From", mailboxListHeader(from));
  add("To", mailboxListHeader(withoutControls(message.to)));
  if (!mailboxes(message.cc).empty()) add("Cc", mailboxListHeader(withoutControls(message.cc)));
  if (!mailboxes(message.replyTo).empty())
    add("Reply-To", mailboxListHeader(withoutControls(message.replyTo)));
  add("Subject", headerText(withoutControls(message.subject)));
  add("Date", mailDate(date));
  add("Message-ID", withoutControls(messageId));
  for (auto& line : priorityHeaders(message.priority)) headers.push_back(std::move(line));
  if (message.readReceipt) add("Disposition-Notification-To", "<" + addressOf(from) + ">");
  return headers;
}

std::string_view mediaTypeOf(std::string_view fileName) {
  size_t slash = fileName.find_last_of('/');
  // A dot before the last slash belongs to a folder: "/jobs.d/report" has no extension and gets
  // the general type.
  size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string extension(fileName.substr(dot + 1));
  // strcasecmp needs null-terminated text, so extensions in the table must stay string literals.
  // Case is ignored, so "PDF" finds "pdf".
  for (const auto& row : kMediaTypes)
    if (::strcasecmp(row.extension.data(), extension.c_str()) == 0) return row.type;
  return "application/octet-stream";
}

}  // namespace folio::mail
