#pragma once
// A mail printer's settings: the SMTP server and the message every document is mailed in. They
// are kept in the state folder, one folder per printer (mode 0700) holding the MAILDAT1.TXT the
// program reads for /EMAIL1 (mode 0600, since it holds the password), and are set by
// administrators on the printer's Mail page; the password is never shown back.
#include <string>

#include "platform/result.h"  // messages here in UTF-8, as the web page shows them

namespace folio::printer_app {

struct MailSetup {
  std::string server;
  int port = 587;
  bool secure = true;  // implicit TLS on 465, STARTTLS required on any other port
  std::string from, to, subject, body, user;
  std::string password;  // empty with a user: the one stored stays
};

// STATE/mail/printer-<id>: the program's current folder for the printer's jobs.
std::string mailFolder(const std::string& stateFolder, int printerId);

// The settings stored for the printer; a printer without any gets the defaults.
MailSetup loadMail(const std::string& folder);

// Stores `setup` (an empty password keeps the stored one), written whole under a temporary
// name and renamed; refused when a value holds a line break or is longer than the program reads.
Status saveMail(const std::string& folder, MailSetup setup);

}  // namespace folio::printer_app
