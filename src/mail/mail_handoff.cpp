#include "mail/mail_handoff.h"

#include "mail/correo.h"
#include "mail/stderr_line.h"

namespace folio::mail {

std::optional<MailRequest> mailRequest(const MailOptions& options,
                                       std::string_view writtenDocument) {
  if (!options.email || options.preview) return std::nullopt;
  if (!options.mailedOutput) return std::nullopt;  // printers and ports never are
  // The document is the one the chosen back-end wrote, whatever other outputs the string names.
  return MailRequest{std::string(writtenDocument), options.smtp ? 1 : 2};
}

std::optional<bool> handOver(const MailOptions& options, std::string_view writtenDocument) {
  auto request = mailRequest(options, writtenDocument);
  if (!request) return std::nullopt;
  if (request->documentFile.empty()) {
    stderrLine("correo no enviado: el trabajo no escribió ningún documento");
    return false;
  }
  return CORREO(request->documentFile, options, request->mode);
}

}  // namespace folio::mail
