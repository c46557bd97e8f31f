#pragma once
// The plan of a burst run: the report read once as it shows (code page converted, without its
// control bytes, as UTF-8), each page's key and first address found, and from them the parts,
// each with its pages, key, document name and address. Nothing is written while planning; a
// run prints only a plan that succeeded.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/text_pattern.h"
#include "report/burst_settings.h"
#include "report/interpreter.h"

namespace folio::report {

struct PageFacts {
  std::optional<std::string> key;      // group 1 of key= on the page, when it matched
  std::optional<std::string> address;  // the first match of address= on the page
};

struct BurstPart {
  int firstPage = 1;  // from 1, both included
  int lastPage = 1;
  std::string key;       // empty: none
  std::string address;   // empty: none found on its pages
  std::string docName;   // the document name the part is begun with: in the whole document's
                         // folder, as a host path
  std::string document;  // the host path it will take, unless another job takes it first
};

// The pages as parts. split=key starts a part on a page whose key differs from the key of the
// part before; a page without a key belongs to the part before it (the first part when none is
// before). split=page makes every page a part. Names are left empty.
std::vector<BurstPart> partsOf(const std::vector<PageFacts>& pages, Split split);

// Where the parts go and what {report} stands for.
struct PartNaming {
  std::string wholeDocument;  // the document name of the whole report (NOMBREDOC)
  std::string reportName;     // the report's file name, for {report}
  std::string extension;      // the output's, without its full stop: "pdf"
};

// Fills in each part's docName and document: the name pattern with {key}, {n} and {report}
// made safe as file names, in the folder of the whole document; a name present there, or taken
// by an earlier part, gets " (2)", " (3)" ...
void nameParts(std::vector<BurstPart>& parts, const std::string& pattern, const PartNaming& naming);

struct BurstPatterns {
  std::optional<platform::TextPattern> key;
  std::optional<platform::TextPattern> address;
};

// The expressions compiled; a failure names the line of the settings file.
Result<BurstPatterns> compilePatterns(const BurstSettings& settings);

// Reads the report at `reportPath` with `stream` and makes the plan. A failure when an
// expression gave up on a page, naming the line and the page; nullopt when the program was
// released meanwhile.
Result<std::optional<std::vector<BurstPart>>> planBurst(const std::string& reportPath,
                                                        const StreamSettings& stream,
                                                        const BurstSettings& settings,
                                                        const BurstPatterns& patterns,
                                                        const PartNaming& naming);

// One line of --burst-plan: pages, key, document, address, separated by tabs ("-" for none).
std::string planLine(const BurstPart& part);

}  // namespace folio::report
