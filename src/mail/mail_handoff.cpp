#include "mail/mail_handoff.h"

#include <algorithm>

namespace folio::mail {

std::optional<MailRequest> mailRequest(const MailOptions& options, std::string_view documentName) {
  if (!options.email || options.preview) return std::nullopt;
  // The reverse of the back-end choice: of two outputs named, the later one is mailed.
  auto mailed = std::find_if(options.outputs.rbegin(), options.outputs.rend(), [](auto* output) {
    return output->document == engine::Document::Mailed;
  });
  if (mailed == options.outputs.rend()) return std::nullopt;  // printers and ports never are
  return MailRequest{std::string(documentName) + std::string((*mailed)->extension),
                     options.smtp ? 1 : 2};
}

}  // namespace folio::mail
