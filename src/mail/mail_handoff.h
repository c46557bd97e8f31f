#pragma once
// Whether the document a report produced is to be mailed, under which name and in which mode.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/outputs.h"

namespace folio::mail {

// What the option string says about mail.
struct MailOptions {
  bool email = false;    // /EMAIL (also satisfied by /EMAIL1)
  bool smtp = false;     // /EMAIL1: mode 1
  bool preview = false;  // /PRE: a previewed document is never mailed
  std::vector<const engine::Output*> outputs;  // every output the string names, in table order
};

struct MailRequest {
  std::string documentFile;  // the document name and the extension of its output
  int mode = 2;              // 1: SMTP with maildat1.txt; 2: the system's mail with maildat2.txt
};

// /EMAIL without /PRE and with an output that leaves a mailed document; nullopt otherwise.
std::optional<MailRequest> mailRequest(const MailOptions& options, std::string_view documentName);

}  // namespace folio::mail
