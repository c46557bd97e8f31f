#pragma once
// The device URI of a folioprn queue: the option string as the path, the rest as a query.
//
//   folioprn:/LOOK8/BAR?width=80&name=/srv/informes/{title}
//   folioprn:/LOOKA?printer=Laser
//
// width is the characters per line (80 when absent), name the document name with {title} (the
// job's title) and {job} (its number) filled in per job, printer the queue or port for /IMP[],
// mode the documents' permissions (octal, 0640 when absent, never more than 0664), replace=yes
// a document that replaces one of the same name instead of taking "name (2).pdf".
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace folio::cups {

struct QueueSetup {
  std::string options;  // as the program takes them, /IMP[printer] appended
  std::string width = "80";
  std::string documentName;  // empty: the program's own default
  unsigned mode = 0640;
  bool replace = false;
};

struct UriError {
  std::string message;  // Spanish, for the CUPS log
};

std::variant<QueueSetup, UriError> parseDeviceUri(std::string_view uri);

}  // namespace folio::cups
