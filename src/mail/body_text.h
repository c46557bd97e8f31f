#pragma once
// The body part's bytes, charset label and transfer encoding, from the UTF-8 text and the
// names the settings file gives.
#include <string>
#include <string_view>
#include <vector>

namespace folio::mail {

struct BodyPart {
  std::string bytes;               // the text in `charset`
  std::string charset;             // the label, as the settings file writes it
  std::string encoding;            // a transfer encoding the MIME layer knows
  std::vector<std::string> notes;  // what had to be chosen instead of the settings, for stderr
};

// Converts `utf8` to `charset` (empty: UTF-8), with the nearest character where the charset
// has none. A charset the system does not know keeps the text in UTF-8, labelled so; an
// encoding the MIME layer does not know, or 7bit for text that is not ASCII, becomes
// quoted-printable (also the default). Either is said in `notes`.
BodyPart bodyPart(std::string_view utf8, std::string_view charset, std::string_view encoding);

}  // namespace folio::mail
