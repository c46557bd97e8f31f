#pragma once
// The mail settings files: 23 lines of label ":=" value, read by position (the labels are free
// text). "maildat1.txt" goes with the SMTP mode, "maildat2.txt" with the other one; both have
// the same layout. Values keep their letter case, so passwords, user names and addresses reach
// the server as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace folio::mail {

constexpr size_t kSettingsLines = 23;

// "maildat1.txt" for mode 1, "maildat2.txt" for any other mode.
std::string settingsFileName(int nMode);

// The settings file of the mode in the current folder, found by its DOS name in any letter
// case; nullopt when there is none.
std::optional<std::string> findSettingsFile(int nMode);

// Lines 1 to 23 of the file (later ones are never read), line ends and trailing blanks removed,
// as UTF-8: a file that is not well-formed UTF-8 is taken as Windows-1252, the code page a DOS
// or Windows program writes it in. Fails, saying why, on a file that is not a plain file of at
// most 64 KiB or cannot be read.
Result<std::vector<std::string>> AFILELOAD(const std::string& hostPath);

// How much of a line MP takes after ":=": 80 characters, or all of it (the body and the
// attachment list, which would lose their ends otherwise).
enum class ValueLength { Cut, Whole };

// The value of one line: what follows its first ":=" (characters 2 on when it has none), cut to
// 80 characters, leading blanks removed.
std::string MP(std::string_view cLine, ValueLength length = ValueLength::Cut);

// The 23 values typed, in line order. Numbers are what the value begins with (0 when it begins
// with none); a yes/no is no only when its value begins with ".f." in either case.
struct MailSettings {
  std::string server;         // 1
  long long port = 0;         // 2
  std::string from;           // 3
  std::string to;             // 4
  std::string cc;             // 5
  std::string bcc;            // 6
  std::string body;           // 7, whole
  std::string subject;        // 8
  std::string attachments;    // 9, whole; attachmentList() makes the names of it
  std::string user;           // 10
  std::string password;       // 11: POP with maildat1, SMTP with maildat2
  std::string popServer;      // 12, "host" or "host:port"
  long long priority = 0;     // 13, 3 is normal
  bool readReceipt = true;    // 14
  bool trace = true;          // 15
  bool popBeforeSmtp = true;  // 16
  bool withoutLogin = true;   // 17
  long long timeoutMs = 0;    // 18
  std::string replyTo;        // 19
  bool secure = true;         // 20
  std::string smtpPassword;   // 21
  std::string charset;        // 22
  std::string encoding;       // 23
};

// Missing lines read as empty ones.
MailSettings typeSettings(const std::vector<std::string>& lines);

// The files to attach: with an empty line 9 the document itself, whatever blanks its name holds;
// otherwise line 9 without its braces and double quotes, split at commas, the pieces untrimmed.
std::vector<std::string> attachmentList(std::string_view line9, std::string_view documentFile);

}  // namespace folio::mail
