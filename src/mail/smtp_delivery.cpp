/*
 * Checks a message, builds its envelope, headers and MIME parts with libcurl, and sends it over
 * one MailConnection. sendMail() drives it all: the checks on server, recipients and attachments
 * come before the connection object is made, and the helpers then fill in what the transfer needs.
 * The lists and the MIME tree belong to sendMail() and are freed on every way out of it. A failure
 * at any step returns its Status at once, and the transfer itself starts only in the last call.
 */
#include "mail/smtp_delivery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "mail/body_text.h"
#include "mail/mail_trace.h"
#include "mail/odf_media_type.h"
#include "mail/stderr_line.h"
#include "platform/temp_file.h"

namespace folio::mail {
namespace {

struct SlistFree {
  void operator()(curl_slist* list) const { libcurl()->curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

struct MimeFree {
  void operator()(curl_mime* mime) const { libcurl()->curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeFree>;

// libcurl copies each string as it is appended, so `lines` may be a temporary. No lines give a
// null list.
Slist slistOf(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const auto& line : lines) list = libcurl()->curl_slist_append(list, line.c_str());
  return Slist(list);
}

// Bcc mailboxes enter the mail here, beside To and Cc. "Ana <x>" becomes "<x>"; a mailbox named in
// two lists is entered twice.
std::vector<std::string> envelopeRecipients(const MailMessage& message) {
  std::vector<std::string> recipients;
  for (const std::string* list : {&message.to, &message.cc, &message.bcc})
    for (const auto& mailbox : mailboxes(*list))
      recipients.push_back("<" + addressOf(mailbox) + ">");
  return recipients;
}

// Whether an attachment can go, and why not.
Status checkAttachment(const std::string& path) {
  struct stat info;
  if (path.empty()) return fail("no hay documento que adjuntar");
  if (::stat(path.c_str(), &info) != 0) return fail("el adjunto \"" + path + "\" no existe");
  // stat follows links, so a link to a regular file passes, while a folder or a pipe is refused
  // here.
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), R_OK) != 0)
    return fail("el adjunto \"" + path + "\" no se puede leer");
  return {};
}

// The time in microseconds and a random number tell messages apart. Without an "@", find() gives
// npos and adding 1 wraps to 0, so `domain` is the whole address; that is why `plain` tests for
// the "@" again. A domain with anything but ASCII-style letters, digits, dots and hyphens is
// replaced, which keeps brackets and blanks out of the identifier.
std::string messageId(const MailMessage& message) {
  std::string address = addressOf(message.from);
  std::string domain = address.substr(address.find('@') + 1);
  const bool plain = !domain.empty() && address.find('@') != std::string::npos &&
                     std::all_of(domain.begin(), domain.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
                     });
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return "<" + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
         "." + std::to_string(platform::randomNumber(999999999)) + "@" +
         (plain ? domain : "folioprn.invalid") + ">";
}

// An OpenDocument file by what it says it is, anything else by its extension.
std::string attachmentType(const std::string& path) {
  return odfMediaTypeOfFile(path).value_or(std::string(mediaTypeOf(path)));
}

// The body part and one part per attachment; a failure when the MIME layer refused a part.
Status buildMime(CURL* curl, curl_mime* mime, const MailMessage& message) {
  BodyPart body = bodyPart(message.body, message.charset, message.encoding);
  for (const auto& note : body.notes) stderrLine(note);
  curl_mimepart* text = libcurl()->curl_mime_addpart(mime);
  const std::string textType = "text/plain; charset=" + body.charset;
  // libcurl copies the bytes and the type, so both locals may end with this function. A part that
  // could not be added is null, which these calls refuse, so it ends in the same failure.
  if (libcurl()->curl_mime_data(text, body.bytes.data(), body.bytes.size()) != CURLE_OK ||
      libcurl()->curl_mime_type(text, textType.c_str()) != CURLE_OK ||
      libcurl()->curl_mime_encoder(text, body.encoding.c_str()) != CURLE_OK)
    return fail("el texto del mensaje no se pudo preparar");
  for (const auto& path : message.attachments) {
    curl_mimepart* part = libcurl()->curl_mime_addpart(mime);
    // The order matters: curl_mime_filedata sets the shown name from the path, and
    // curl_mime_filename has to come after it to replace that name. The contents are read during
    // the transfer, not here.
    if (libcurl()->curl_mime_filedata(part, path.c_str()) != CURLE_OK ||
        libcurl()->curl_mime_filename(part, attachmentName(path).c_str()) != CURLE_OK ||
        libcurl()->curl_mime_type(part, attachmentType(path).c_str()) != CURLE_OK ||
        libcurl()->curl_mime_encoder(part, "base64") != CURLE_OK)
      return fail("el adjunto \"" + path + "\" no se pudo preparar");
  }
  // The handle only borrows the tree, so the caller must keep it until the transfer is over.
  libcurl()->curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  return {};
}

}  // namespace

std::string credential(std::string_view text) {
  std::string out;
  // The cast keeps bytes from 0x80 up, which a signed char would make negative and so drop,
  // breaking UTF-8 text. "ab", CR, LF, "cd" becomes "abcd".
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

Status sendMail(const SmtpDelivery& delivery, const MailMessage& message, MailTrace& trace) {
  if (Status usable = checkEndpoint(delivery.server); !usable) return usable;
  const std::vector<std::string> recipients = envelopeRecipients(message);
  if (recipients.empty()) return fail("no hay destinatario");
  for (const auto& path : message.attachments)
    if (Status readable = checkAttachment(path); !readable) return readable;

  MailConnection connection("smtp", "smtps", delivery.server, delivery.timeout, trace);
  CURL* curl = connection.handle();
  // Without a handle there is nothing to set up, and perform() supplies the Status to return.
  if (!curl) return connection.perform();
  if (delivery.login)
    connection.logOn(credential(delivery.login->user), credential(delivery.login->password));

  const std::string from = "<" + addressOf(message.from) + ">";
  // libcurl keeps the pointers to both lists and to the MIME tree without copying them, so all
  // three must outlive perform(). The sender string is copied when it is set.
  Slist rcpt = slistOf(recipients);
  Slist headers =
      slistOf(messageHeaders(message, std::chrono::system_clock::now(), messageId(message)));
  Mime mime(libcurl()->curl_mime_init(curl));
  if (Status built = buildMime(curl, mime.get(), message); !built) return built;
  libcurl()->curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  libcurl()->curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt.get());
  libcurl()->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  return connection.perform();
}

}  // namespace folio::mail
