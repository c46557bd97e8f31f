#pragma once
// Real mail servers for the tests, each started in a folder of its own on a port of its own:
// aiosmtpd (Debian python3-aiosmtpd) in plain text, with STARTTLS or with implicit TLS, on a
// certificate made with openssl; dovecot's POP3 server with a private configuration; and
// stand-ins for a server that never answers and one that is not there. A delivered message is
// read back with Python's email package.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace folio::mail::testing {

// One account on every server.
constexpr const char* kUser = "Ventas.Madrid";
constexpr const char* kPassword = "Clave-Secreta.2026";
constexpr const char* kPopPassword = "Buz0n-POP.2026";

// Fails the test when `text` holds a password in any form a login carries it (as given, its
// base64 for AUTH LOGIN, the AUTH PLAIN blob); `where` names the text in the failure.
void expectNoSecret(const std::string& text, const std::string& where);

// A self-signed certificate, made once per test program for each host name: for "localhost"
// it names 127.0.0.1 too. Its own file is what FOLIOPRN_MAIL_CAFILE names to trust it.
struct Certificate {
  std::string certificate;
  std::string key;
};
const Certificate& testCertificate(const std::string& host = "localhost");

// Plain offers no STARTTLS; RefusesStartTls offers it and refuses it when asked.
enum class SmtpSecurity { Plain, StartTls, RefusesStartTls, ImplicitTls };

struct DeliveredMessage {
  std::string raw;                                   // as the server received it
  std::multimap<std::string, std::string> envelope;  // mail_from, rcpt_to, login, mechanism,
                                                     // encrypted
};

class SmtpServer {
 public:
  // `mechanisms`: the AUTH mechanisms offered, e.g. "PLAIN,LOGIN" or "LOGIN".
  explicit SmtpServer(SmtpSecurity security, std::string mechanisms = "PLAIN,LOGIN",
                      const Certificate& certificate = testCertificate());
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  // The messages received so far, in order; after `wait` for the first one when there is none.
  std::vector<DeliveredMessage> messages(std::chrono::milliseconds wait = {}) const;
  std::string log() const;

 private:
  folio::testing::TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

class PopServer {
 public:
  // dovecot with one mailbox, kUser with kPopPassword; with `tls`, STLS is required (on the
  // certificate for localhost) before any login.
  explicit PopServer(bool tls = false);
  ~PopServer();
  PopServer(const PopServer&) = delete;
  PopServer& operator=(const PopServer&) = delete;

  int port() const { return port_; }
  std::string log() const;  // dovecot's own: a login shows as "Login: user=<...>"

 private:
  std::filesystem::path dir_;  // under /tmp, reachable by the mail user dovecot switches to
  pid_t pid_ = -1;
  int port_ = 0;
};

// Accepts connections and never says a word.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that is held but not listened on: every connection is refused.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// A message as a mail program sees it, from Python's email package.
struct ReadMessage {
  std::multimap<std::string, std::string> headers;  // decoded, as the package shows them
  std::string defects;                              // empty when it parsed cleanly
  std::string bodyType;
  std::string bodyCharset;
  std::string bodyEncoding;
  std::string bodyBytes;  // the body after its transfer encoding, in its charset
  std::string bodyText;   // the body decoded from its charset, as UTF-8
  struct Attachment {
    std::string fileName;
    std::string type;
    std::string bytes;
  };
  std::vector<Attachment> attachments;

  std::string header(const std::string& name) const;  // the first, or empty
};
ReadMessage readBack(const DeliveredMessage& message);

}  // namespace folio::mail::testing
