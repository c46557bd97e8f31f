#pragma once
// Whether the document a report produced is to be mailed, under which name and in which mode.
#include <optional>
#include <string>
#include <string_view>

namespace folio::mail {

struct MailRequest {
  std::string documentFile;  // the document name and the extension of its output
  int mode = 2;              // 1: SMTP with maildat1.txt; 2: the system's mail with maildat2.txt
};

// /EMAIL without /PRE and with a back-end that writes a document file; nullopt otherwise.
std::optional<MailRequest> mailRequest(std::string_view options, std::string_view documentName);

}  // namespace folio::mail
