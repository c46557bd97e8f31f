#pragma once
// Logging on to a POP3 server before sending, for the mail servers that relay only for an
// address that has just proved its mailbox.
#include <chrono>
#include <string>

#include "mail/mail_connection.h"
#include "mail/smtp_delivery.h"

namespace folio::mail {

constexpr long long kPopPort = 110;
constexpr long long kPopTlsPort = 995;  // implicit TLS; a secure connection elsewhere is STLS

// `server` is "host" or "host:port" (110, or 995 when secure, by default). Success when the
// server accepted the login; else why not, in words for the user (UTF-8).
Status popLogOn(const std::string& server, bool secure, const Login& login,
                std::chrono::milliseconds timeout, MailTrace& trace);

}  // namespace folio::mail
