#pragma once
// The two ways a document is mailed, from the same 23 values. Mode 1 is the SMTP sender, which
// uses all of them. Mode 2 stands for the system's mail objects and takes only what they
// take: server, port, login (the inverted line 17) with the user of line 10 and the password of
// line 11, secure connection, From, To, subject, body and the attachments, their blanks trimmed.
#include <string>
#include <vector>

#include "mail/mail_settings.h"
#include "platform/result.h"

namespace folio::mail {

// Both succeed when the message went, and say why not (UTF-8) otherwise. The attachments are
// the list of attachmentList(), found by their DOS names relative to the current folder.
// `settingsFile` is the host path of the file read; the trace, when asked for, goes beside it.
Status sendSmtpMode(const MailSettings& settings, const std::vector<std::string>& attachments,
                    const std::string& settingsFile);
Status sendAutomationMode(const MailSettings& settings,
                          const std::vector<std::string>& attachments);

}  // namespace folio::mail
