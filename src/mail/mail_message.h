#pragma once
// The message as the sender builds it: addresses, the top-level headers and the parts. Texts are
// UTF-8. Nothing here talks to a server.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace folio::mail {

struct MailMessage {
  std::string from;
  std::string to;  // one or more mailboxes, separated by "," or ";"
  std::string cc;
  std::string bcc;  // envelope only, never a header
  std::string replyTo;
  std::string subject;
  std::string body;      // plain text
  std::string charset;   // of the body part; empty: UTF-8
  std::string encoding;  // of the body part; empty: quoted-printable
  long long priority = 3;
  bool readReceipt = false;
  std::vector<std::string> attachments;  // host paths
};

// The mailboxes of a list, trimmed, split at "," and ";" outside quotes and angle brackets.
std::vector<std::string> mailboxes(std::string_view list);

// The address a mailbox names: what is inside its angle brackets, else the whole, trimmed;
// control characters become blanks, so that it cannot end the command it is sent in.
std::string addressOf(std::string_view mailbox);

// The header lines, "Name: value", in the order they are sent. A value never spans lines of
// its own making: CR, LF and every other control character become blanks, so no value can
// add a header. Text that is not ASCII goes as RFC 2047 encoded words in UTF-8.
std::vector<std::string> messageHeaders(const MailMessage& message,
                                        std::chrono::system_clock::time_point date,
                                        std::string_view messageId);

// Text for a header, ASCII as it is, otherwise as encoded words, each no longer than RFC 2047
// allows and none cutting a character in two, folded onto continuation lines.
std::string headerText(std::string_view text);

// The file name an attachment is shown under: the last component of its path, as UTF-8 (a
// name in Windows-1252 converted), control characters, quotes and backslashes as "_", and
// encoded words when it is not ASCII.
std::string attachmentName(std::string_view hostPath);

// "Sun, 20 Dec 2026 23:59:01 +0000", whatever the locale.
std::string mailDate(std::chrono::system_clock::time_point time);

// The priority headers for a priority other than 3: 1 and 2 are high, 4 and 5 low; a value
// outside 1 to 5 is no priority a mail program knows and sends nothing.
std::vector<std::string> priorityHeaders(long long priority);

// The media type of an attachment by its extension, in any letter case;
// application/octet-stream for one that is not in the table.
std::string_view mediaTypeOf(std::string_view fileName);

}  // namespace folio::mail
