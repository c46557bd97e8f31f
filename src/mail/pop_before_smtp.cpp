#include "mail/pop_before_smtp.h"

#include <charconv>

namespace folio::mail {
namespace {

// "host:port" when the text after the last colon is all digits and the host is not an IPv6
// address without brackets; "host" alone otherwise.
Endpoint popEndpoint(const std::string& server, bool secure) {
  std::string host = server;
  long long port = secure ? kPopTlsPort : kPopPort;
  size_t colon = server.rfind(':');
  const bool bareIpv6 = server.find(':') != colon && server.front() != '[';
  if (colon != std::string::npos && !bareIpv6) {
    std::string_view digits = std::string_view(server).substr(colon + 1);
    long long number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
      host = server.substr(0, colon);
      port = number;
    }
  }
  return endpoint(std::move(host), port, secure, kPopTlsPort);
}

}  // namespace

Status popLogOn(const std::string& server, bool secure, const Login& login,
                std::chrono::milliseconds timeout, MailTrace& trace) {
  Endpoint to = popEndpoint(server, secure);
  if (Status usable = checkEndpoint(to); !usable) return usable;
  // Listing the mailbox is the least a POP3 session does once logged on; nothing is fetched.
  MailConnection connection("pop3", "pop3s", to, timeout, trace);
  connection.logOn(credential(login.user), credential(login.password));
  return connection.perform();
}

}  // namespace folio::mail
