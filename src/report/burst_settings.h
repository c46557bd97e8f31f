#pragma once
// BURST.INI: how a report is cut into documents of their own, one per invoice. A section
// [burst] of key=value lines, UTF-8; whole lines starting with ";" or "#" are comments:
//
//   [burst]
//   split=key                  key: a part per run of pages with the same key; page: per page
//   key=Factura N[º°o.]* *([0-9]+)   the key is group 1 (the whole match without a group)
//   name={key}                 the document's name: {key}, {n} (1, 2, ...), {report}
//   mail=yes                   mail each part to the first address found on its pages
//   address=[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace folio::report {

enum class Split { Key, Page };

struct BurstSettings {
  std::string file;  // where they were read, as shown in messages (UTF-8)
  Split split = Split::Key;
  std::string key;  // the expression, UTF-8; empty: no key
  int keyLine = 0;
  std::string name;  // the name pattern as written; never holds "/", "\" or "."
  bool mail = false;
  std::string address;  // the expression; empty: no address is looked for
  int addressLine = 0;
};

// The settings of `text`, read from `file`. A failure names the file and the line, in the
// program's words (Windows-1252).
Result<BurstSettings> parseBurstSettings(std::string_view text, std::string_view file);

// The settings file of the run: the one FOLIOPRN_BURST names (the CUPS queue's burst=), else
// BURST.INI in any letter case in the spool folder (spooler only) and then in the current
// folder. nullopt when there is none.
std::optional<std::string> findBurstSettings(bool spooler);

// Reads and parses the file found.
Result<BurstSettings> readBurstSettings(const std::string& hostPath);

}  // namespace folio::report
