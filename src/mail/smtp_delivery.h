#pragma once
// Delivery of one message over SMTP: the message is checked first (a recipient, every
// attachment there and readable), so that a message that cannot go whole never starts.
#include <chrono>
#include <optional>
#include <string>

#include "mail/mail_connection.h"
#include "mail/mail_message.h"

namespace folio::mail {

constexpr long long kSmtpTlsPort = 465;  // implicit TLS; a secure connection elsewhere is STARTTLS

struct Login {
  std::string user;
  std::string password;
};

struct SmtpDelivery {
  Endpoint server;
  std::optional<Login> login;  // nullopt: send without logging on
  std::chrono::milliseconds timeout{30000};
};

// Success when the server took the message for every recipient; else why not, in words for
// the user (UTF-8). Choices made in place of the settings (charset, encoding) go to stderr.
Status sendMail(const SmtpDelivery& delivery, const MailMessage& message, MailTrace& trace);

// Credentials as they may be sent: no control characters, which could end a command.
std::string credential(std::string_view text);

}  // namespace folio::mail
