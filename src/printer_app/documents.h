#pragma once
// Where a printer's documents go and how a document the application writes itself (a PDF it
// keeps as it came) takes its name: in a folder under the spool root, group-readable in a
// setgid folder, under the first free name, never replacing one.
#include <string>
#include <string_view>

#include "platform/result.h"  // messages here in UTF-8, as IPP carries them

namespace folio::printer_app {

// The spool root: FOLIOPRN_SPOOL_ROOT, else /var/spool/folioprn. Never ends with "/".
std::string spoolRoot();

// The state folder: FOLIOPRN_STATE_DIR, else /var/lib/folioprn.
std::string stateFolder();

// `relative` (already checked by the set-up) under `root`, made with mode 2750 where missing;
// refused when, symlinks resolved, it is not inside the root.
Result<std::string> documentFolder(const std::string& root, std::string_view relative);

// Copies the whole of `fd` into `folder` as `base + ext`, or `base (2) + ext` ... when taken,
// each name created exclusively, mode 0640; the name it took.
Result<std::string> storeUnique(int fd, const std::string& folder, std::string_view base,
                                std::string_view ext);

// `base`, or `base (2)`, `base (3)` ... : the first that no file of `folder` bears with any
// extension, so that a document the program writes there replaces none (a printer deleted and
// added again numbers its jobs from 1 again).
std::string freeBase(const std::string& folder, const std::string& base);

// The pages of a job's bytes: a report's form feeds plus one, or a PDF's page objects.
int countPages(int fd, bool pdf);

}  // namespace folio::printer_app
