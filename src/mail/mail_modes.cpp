/*
 * Turns the typed settings and a list of attachment names into one SmtpDelivery and one
 * MailMessage and passes both, with a trace, to sendMail(), whose Status is the result. Both entry
 * points follow that path. The first may also open a trace file and then log on to a POP server,
 * in that order, since both conversations are written to the same trace.
 */
#include "mail/mail_modes.h"

#include <filesystem>

#include "mail/mail_trace.h"
#include "mail/pop_before_smtp.h"
#include "mail/smtp_delivery.h"
#include "mail/stderr_line.h"
#include "platform/dos_path.h"
#include "platform/text.h"

namespace folio::mail {
namespace {

// The system's mail objects wait this long; line 18 left empty means the same.
constexpr std::chrono::milliseconds kDefaultTimeout{30000};
constexpr const char* kTraceFile = "maildat1.log";

std::chrono::milliseconds timeoutOf(long long milliseconds) {
  return milliseconds > 0 ? std::chrono::milliseconds(milliseconds) : kDefaultTimeout;
}

std::string tracePath(const std::string& settingsFile) {
  std::filesystem::path folder = std::filesystem::path(settingsFile).parent_path();
  return platform::resolvePath((folder / kTraceFile).string());
}

}  // namespace

Status sendSmtpMode(const MailSettings& s, const std::vector<std::string>& attachments,
                    const std::string& settingsFile) {
  // MailTrace can be neither copied nor moved, so the optional lets either constructor build it in
  // place. A trace file that cannot be made costs a line on stderr, not the mail.
  std::optional<MailTrace> trace;
  if (s.trace) {
    std::string path = tracePath(settingsFile);
    trace.emplace(path);
    if (!trace->open()) stderrLine("no se pudo crear la traza del correo " + path);
  } else {
    trace.emplace();
  }
  const auto timeout = timeoutOf(s.timeoutMs);

  // popEndpoint() reads the first character of the server name, so an empty one must not reach
  // popLogOn().
  if (s.popBeforeSmtp && s.popServer.empty()) {
    stderrLine("se pidió POP antes de SMTP sin servidor POP (línea 12): se envía sin él");
  } else if (s.popBeforeSmtp) {
    Status loggedOn = popLogOn(s.popServer, s.secure, {s.user, s.password}, timeout, *trace);
    if (!loggedOn) return fail("POP " + s.popServer + ": " + loggedOn.message());
  }

  SmtpDelivery delivery{endpoint(s.server, s.port, s.secure, kSmtpTlsPort), std::nullopt, timeout};
  if (!s.withoutLogin) delivery.login = Login{s.user, s.smtpPassword};
  MailMessage message{.from = s.from,
                      .to = s.to,
                      .cc = s.cc,
                      .bcc = s.bcc,
                      .replyTo = s.replyTo,
                      .subject = s.subject,
                      .body = s.body,
                      .charset = s.charset,
                      .encoding = s.encoding,
                      .priority = s.priority,
                      .readReceipt = s.readReceipt,
                      .attachments = {}};
  for (const auto& name : attachments) message.attachments.push_back(platform::resolvePath(name));
  return sendMail(delivery, message, *trace);
}

Status sendAutomationMode(const MailSettings& s, const std::vector<std::string>& attachments) {
  SmtpDelivery delivery{endpoint(s.server, s.port, s.secure, kSmtpTlsPort), std::nullopt,
                        kDefaultTimeout};
  if (!s.withoutLogin) delivery.login = Login{s.user, s.password};
  // Fields not set here keep their defaults: priority 3 adds no priority header, and an empty
  // charset and encoding mean UTF-8 and quoted-printable.
  MailMessage message;
  message.from = s.from;
  message.to = s.to;
  message.subject = s.subject;
  message.body = s.body;
  for (const auto& name : attachments)
    message.attachments.push_back(platform::resolvePath(platform::trimBlanks(name)));
  MailTrace none;
  return sendMail(delivery, message, none);
}

}  // namespace folio::mail
