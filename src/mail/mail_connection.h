#pragma once
// One connection to a mail server over libcurl, set up the same way for SMTP and POP3: where
// to, how securely, how long to wait, who logs on, and the trace. TLS always verifies the
// server's certificate and name against the system's CA store, to which the file named by
// FOLIOPRN_MAIL_CAFILE is added (for a private server); it is never switched off.
#include <chrono>
#include <string>
#include <string_view>

#include "mail/curl_library.h"
#include "platform/result.h"

namespace folio::mail {

class MailTrace;

enum class Security { Plain, StartTls, ImplicitTls };

struct Endpoint {
  std::string host;
  long long port = 0;
  Security security = Security::Plain;
};

// A secure connection is implicit TLS on the protocol's TLS port (465 for SMTP, 995 for POP3)
// and STARTTLS, required, on any other.
Endpoint endpoint(std::string host, long long port, bool secure, long long implicitTlsPort);

// Whether a host name and port can be used; what is wrong with them, in words for the user
// (UTF-8), when not. Only a host name or address can stand there: a value that would change
// what the URL means is refused.
Status checkEndpoint(const Endpoint& to);

class MailConnection {
 public:
  // `scheme` and `tlsScheme` name the protocol, e.g. "smtp" and "smtps".
  MailConnection(std::string_view scheme, std::string_view tlsScheme, const Endpoint& to,
                 std::chrono::milliseconds timeout, MailTrace& trace);
  ~MailConnection();
  MailConnection(const MailConnection&) = delete;
  MailConnection& operator=(const MailConnection&) = delete;

  CURL* handle() { return curl_; }
  void logOn(const std::string& user, const std::string& password);

  // Runs the conversation; why it failed, in words for the user, when it did.
  Status perform();

 private:
  CURL* curl_ = nullptr;
  Status setup_;
  std::string caBundle_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace folio::mail
