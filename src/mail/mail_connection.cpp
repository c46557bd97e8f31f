/*
 * Checks where a mail server is and prepares one libcurl handle for talking to it. endpoint picks
 * the kind of security and checkEndpoint judges host and port; the constructor does not repeat
 * that check, so callers make it before they build a connection. The constructor cannot return an
 * error, so it keeps one in setup_, and perform hands it back instead of connecting. The handle
 * points into the object's error buffer and CA bundle and at the caller's trace, so all of these
 * must outlive its use.
 */
#include "mail/mail_connection.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "mail/mail_trace.h"

namespace folio::mail {
namespace {

constexpr const char* kExtraCaSetting = "FOLIOPRN_MAIL_CAFILE";
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool isIpv6Literal(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return host.find(':') != std::string_view::npos &&
         std::all_of(host.begin(), host.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                  c == ':' || c == '.';
         });
}

// Brackets keep the address's colons apart from the port's: "::1" with port 25 gives "[::1]:25". A
// host already in brackets stays as it is.
std::string urlHost(const std::string& host) {
  if (host.find(':') == std::string::npos || host.front() == '[') return host;
  return "[" + host + "]";
}

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// The system's CA certificates and the extra file's, as one PEM bundle; the empty text when
// there is no extra file and libcurl's own choice of store stands.
Result<std::string> caBundle() {
  const char* extra = std::getenv(kExtraCaSetting);
  if (!extra || !*extra) return std::string();
  auto added = readWhole(extra);
  if (!added) return fail(std::string("no se pudo leer ") + kExtraCaSetting + "=" + extra);
  // cainfo is null when libcurl was built without a default bundle path, and the fixed path stands
  // in. A system bundle that cannot be read counts as empty, which leaves the extra certificates
  // alone in the result.
  const char* system = libcurl()->curl_version_info(CURLVERSION_NOW)->cainfo;
  std::string bundle = readWhole(system ? system : kSystemCaBundle).value_or("");
  // The line break keeps the last line of the first file from running into the first line of the
  // second when the first does not end in one.
  return bundle + "\n" + *added;
}

// libcurl's debug callback; user is the MailTrace given as CURLOPT_DEBUGDATA. Of the message
// itself only the size is passed on, not the text.
int traceConversation(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto& trace = *static_cast<MailTrace*>(user);
  std::string_view text(data, size);
  switch (type) {
    case CURLINFO_TEXT: trace.note(text); break;
    case CURLINFO_HEADER_IN: trace.fromServer(text); break;
    case CURLINFO_HEADER_OUT: trace.toServer(text); break;
    case CURLINFO_DATA_OUT: trace.messageData(size); break;
    default: break;  // the TLS records and the mailbox listing say nothing worth keeping
  }
  return 0;
}

// Claims every byte as handled, since libcurl takes any other count for a write error. Without a
// callback it would print the received data on stdout.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

Endpoint endpoint(std::string host, long long port, bool secure, long long implicitTlsPort) {
  Security security = !secure                   ? Security::Plain
                      : port == implicitTlsPort ? Security::ImplicitTls
                                                : Security::StartTls;
  return {std::move(host), port, security};
}

Status checkEndpoint(const Endpoint& to) {
  if (to.host.empty()) return fail("no hay servidor");
  if (!isIpv6Literal(to.host) && !std::all_of(to.host.begin(), to.host.end(), isHostCharacter))
    return fail("el servidor \"" + to.host + "\" no es un nombre de máquina");
  if (to.port < 1 || to.port > 65535)
    return fail("el puerto " + std::to_string(to.port) + " de " + to.host + " no es válido");
  return {};
}

MailConnection::MailConnection(std::string_view scheme, std::string_view tlsScheme,
                               const Endpoint& to, std::chrono::milliseconds timeout,
                               MailTrace& trace) {
  if (!libcurl()) {
    setup_ = fail("libcurl no se pudo cargar: " + libcurl().problem());
    return;
  }
  curl_ = libcurl()->curl_easy_init();
  if (!curl_) {
    setup_ = fail("libcurl no se pudo iniciar");
    return;
  }
  // Variadic: every number goes as the long it reads.
  const auto setopt = libcurl()->curl_easy_setopt;
  const bool implicitTls = to.security == Security::ImplicitTls;
  const std::string url = std::string(implicitTls ? tlsScheme : scheme) + "://" + urlHost(to.host) +
                          ":" + std::to_string(to.port) + "/";
  const std::string protocols = std::string(scheme) + "," + std::string(tlsScheme);
  // libcurl copies string options, so url and protocols may end with the constructor. The error
  // buffer is not copied, which is why error_ is a member.
  setopt(curl_, CURLOPT_URL, url.c_str());
  setopt(curl_, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  setopt(curl_, CURLOPT_ERRORBUFFER, error_);
  setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  setopt(curl_, CURLOPT_WRITEFUNCTION, discard);
  // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, rather than go on
  // in the clear.
  if (to.security == Security::StartTls) setopt(curl_, CURLOPT_USE_SSL, long{CURLUSESSL_ALL});
  if (to.security != Security::Plain) {
    if (auto bundle = caBundle(); bundle)
      caBundle_ = std::move(*bundle);
    else
      setup_ = bundle.failure();
    if (!caBundle_.empty()) {
      // NOCOPY leaves libcurl reading caBundle_ itself, so the string must not change or go away
      // while the handle is in use.
      curl_blob blob{caBundle_.data(), caBundle_.size(), CURL_BLOB_NOCOPY};
      setopt(curl_, CURLOPT_CAINFO_BLOB, &blob);
    }
  }

  // The connection time-out covers the greeting and the login too, every later answer is
  // waited for as long, and a transfer that stalls for half a minute is given up.
  const long milliseconds = static_cast<long>(std::max<long long>(timeout.count(), 1));
  // Rounded up to whole seconds, so 1500 ms becomes 2 and not 1. The lower bound of 1 ms above
  // matters because libcurl reads 0 as its own default time-out.
  const long seconds = std::max(1L, (milliseconds + 999) / 1000);
  setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
  setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  setopt(curl_, CURLOPT_LOW_SPEED_TIME, std::max(seconds, 30L));

  if (trace.open()) {
    trace.note(url);
    setopt(curl_, CURLOPT_DEBUGFUNCTION, traceConversation);
    setopt(curl_, CURLOPT_DEBUGDATA, &trace);
    setopt(curl_, CURLOPT_VERBOSE, 1L);
  }
}

MailConnection::~MailConnection() {
  if (curl_) libcurl()->curl_easy_cleanup(curl_);
}

void MailConnection::logOn(const std::string& user, const std::string& password) {
  if (!curl_) return;
  libcurl()->curl_easy_setopt(curl_, CURLOPT_USERNAME, user.c_str());
  libcurl()->curl_easy_setopt(curl_, CURLOPT_PASSWORD, password.c_str());
}

Status MailConnection::perform() {
  // Also covers a null curl_, because both paths that leave it null have put a failure in setup_.
  if (!setup_) return setup_;
  CURLcode result = libcurl()->curl_easy_perform(curl_);
  if (result == CURLE_OK) return {};
  // The buffer holds the detailed message when libcurl wrote one; otherwise the general text for
  // the result code is used.
  return fail(*error_ ? std::string(error_) : std::string(libcurl()->curl_easy_strerror(result)));
}

}  // namespace folio::mail
