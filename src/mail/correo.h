#pragma once
// CORREO: mails a document the job has just written, with the settings file of the mode, and
// tells the user with the boxes the DOS programs' users know (all titled "Information"):
// "Sending mail... please wait..." before, then that it was sent or that the server could not
// be reached, none of them with /NOVER; a missing settings file always has its stop box.
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_handoff.h"

namespace folio::mail {

// `cDocFile` is the host path of the document, attached when line 9 of the settings is empty.
// Mode 1 uses maildat1.txt and the SMTP sender, any other mode maildat2.txt and the settings
// the system's mail objects take; of the options only /NOVER counts. True when the mail went;
// when it did not, one stderr line says why, /NOVER or not.
bool CORREO(std::string_view cDocFile, const MailOptions& cOptions, int nMode = 1);

// A document of a burst run and whom it goes to.
struct PartMail {
  std::string document;  // its host path
  std::string key;       // for "{key}" in the subject
  std::string address;   // empty: the recipient of line 4
};

// Each part in a mail of its own, all over one connection, with the settings of the mode: the
// part's address in place of the recipient, its key for "{key}" in the subject, CC and BCC as
// set, its document as the only attachment (line 9 is not read). The boxes around the sending
// come once for all the parts. Whether each part's mail went, in order; for each that did not,
// one stderr line says why.
std::vector<bool> mailParts(const std::vector<PartMail>& parts, const MailOptions& cOptions,
                            int nMode = 1);

}  // namespace folio::mail
