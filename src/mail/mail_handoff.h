#pragma once
// Whether the document a report produced is to be mailed, in which mode, and the mailing.
#include <optional>
#include <string>
#include <string_view>

namespace folio::mail {

// What the option string says about mail.
struct MailOptions {
  bool email = false;                          // /EMAIL (also satisfied by /EMAIL1)
  bool smtp = false;                           // /EMAIL1: mode 1
  bool preview = false;                        // /PRE: a previewed document is never mailed
  bool quiet = false;                          // /NOVER: no boxes around the sending
  // Whether an output the string names leaves a document that is mailed (the file outputs):
  // the engine's table says which, the job's options ask it.
  bool mailedOutput = false;
};

struct MailRequest {
  std::string documentFile;  // the document the back-end wrote, as a host path
  int mode = 2;              // 1: SMTP with maildat1.txt; 2: the system's mail with maildat2.txt
};

// /EMAIL without /PRE and with an output that leaves a mailed document; nullopt otherwise.
std::optional<MailRequest> mailRequest(const MailOptions& options,
                                       std::string_view writtenDocument);

// After a job: mails the written document when the options ask for it. nullopt when they do
// not; otherwise whether the mail went (a job that wrote no document has nothing to send).
std::optional<bool> handOver(const MailOptions& options, std::string_view writtenDocument);

}  // namespace folio::mail
