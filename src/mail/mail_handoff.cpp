#include "mail/mail_handoff.h"

#include <array>

namespace folio::mail {
namespace {

bool has(std::string_view options, std::string_view text) {
  return options.find(text) != std::string_view::npos;
}

struct DocumentOutput {
  std::string_view option;
  std::string_view extension;
};
// In this order: the reverse of the back-end choice, so the later option wins here.
constexpr std::array<DocumentOutput, 6> kDocumentOutputs = {{
    {"/LOOK9", ".odt"},
    {"/LOOK8", ".pdf"},
    {"/LOOK7", ".html"},
    {"/LOOK6", ".csv"},
    {"/LOOK5", ".rtf"},
    {"/LOOK4", ".xlsx"},
}};

}  // namespace

std::optional<MailRequest> mailRequest(std::string_view options, std::string_view documentName) {
  if (!has(options, "/EMAIL") || has(options, "/PRE")) return std::nullopt;
  for (const auto& output : kDocumentOutputs) {
    if (!has(options, output.option)) continue;
    return MailRequest{std::string(documentName) + std::string(output.extension),
                       has(options, "/EMAIL1") ? 1 : 2};
  }
  return std::nullopt;  // printers and ports are never mailed
}

}  // namespace folio::mail
