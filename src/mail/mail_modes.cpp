#include "mail/mail_modes.h"

#include <filesystem>
#include <memory>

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

// The trace the settings ask for, beside the settings file, or none.
std::unique_ptr<MailTrace> traceFor(const MailSettings& s, const std::string& settingsFile) {
  if (!s.trace) return std::make_unique<MailTrace>();
  std::string path = tracePath(settingsFile);
  auto trace = std::make_unique<MailTrace>(path);
  if (!trace->open()) stderrLine("no se pudo crear la traza del correo " + path);
  return trace;
}

// Logs on to the POP server first when the settings ask for it.
Status popFirst(const MailSettings& s, MailTrace& trace) {
  if (s.popBeforeSmtp && s.popServer.empty()) {
    stderrLine("se pidió POP antes de SMTP sin servidor POP (línea 12): se envía sin él");
  } else if (s.popBeforeSmtp) {
    Status loggedOn =
        popLogOn(s.popServer, s.secure, {s.user, s.password}, timeoutOf(s.timeoutMs), trace);
    if (!loggedOn) return fail("POP " + s.popServer + ": " + loggedOn.message());
  }
  return {};
}

SmtpDelivery smtpDelivery(const MailSettings& s) {
  SmtpDelivery delivery{endpoint(s.server, s.port, s.secure, kSmtpTlsPort), std::nullopt,
                        timeoutOf(s.timeoutMs)};
  if (!s.withoutLogin) delivery.login = Login{s.user, s.smtpPassword};
  return delivery;
}

MailMessage smtpMessage(const MailSettings& s) {
  return MailMessage{.from = s.from,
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
}

SmtpDelivery automationDelivery(const MailSettings& s) {
  SmtpDelivery delivery{endpoint(s.server, s.port, s.secure, kSmtpTlsPort), std::nullopt,
                        kDefaultTimeout};
  if (!s.withoutLogin) delivery.login = Login{s.user, s.password};
  return delivery;
}

MailMessage automationMessage(const MailSettings& s) {
  MailMessage message;
  message.from = s.from;
  message.to = s.to;
  message.subject = s.subject;
  message.body = s.body;
  return message;
}

// Each part's message, made from `common`, over one session; the result of each in order.
std::vector<Status> sendEach(SmtpSession& session, const MailMessage& common,
                             const std::vector<PartMessage>& parts) {
  std::vector<Status> results;
  for (const PartMessage& part : parts) {
    MailMessage message = common;
    if (!part.to.empty()) message.to = part.to;
    message.subject = part.subject;
    message.attachments = {part.attachment};
    results.push_back(session.send(message));
  }
  return results;
}

}  // namespace

Status sendSmtpMode(const MailSettings& s, const std::vector<std::string>& attachments,
                    const std::string& settingsFile) {
  auto trace = traceFor(s, settingsFile);
  if (Status loggedOn = popFirst(s, *trace); !loggedOn) return loggedOn;
  MailMessage message = smtpMessage(s);
  for (const auto& name : attachments) message.attachments.push_back(platform::resolvePath(name));
  return sendMail(smtpDelivery(s), message, *trace);
}

Status sendAutomationMode(const MailSettings& s, const std::vector<std::string>& attachments) {
  MailMessage message = automationMessage(s);
  for (const auto& name : attachments)
    message.attachments.push_back(platform::resolvePath(platform::trimBlanks(name)));
  MailTrace none;
  return sendMail(automationDelivery(s), message, none);
}

std::vector<Status> sendPartsSmtpMode(const MailSettings& s, const std::vector<PartMessage>& parts,
                                      const std::string& settingsFile) {
  auto trace = traceFor(s, settingsFile);
  if (Status loggedOn = popFirst(s, *trace); !loggedOn)
    return std::vector<Status>(parts.size(), loggedOn);
  const SmtpDelivery delivery = smtpDelivery(s);
  SmtpSession session(delivery, *trace);
  return sendEach(session, smtpMessage(s), parts);
}

std::vector<Status> sendPartsAutomationMode(const MailSettings& s,
                                            const std::vector<PartMessage>& parts) {
  MailTrace none;
  const SmtpDelivery delivery = automationDelivery(s);
  SmtpSession session(delivery, none);
  return sendEach(session, automationMessage(s), parts);
}

}  // namespace folio::mail
