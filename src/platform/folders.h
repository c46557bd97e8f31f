#pragma once
#include <string>

namespace folio::platform {

// $TMPDIR, else /tmp; never ends with "/".
std::string tempFolder();

// The XDG documents folder (XDG_DOCUMENTS_DIR, ~/.config/user-dirs.dirs), else ~/Documents;
// created when missing. Never ends with "/".
std::string documentsFolder();

// FOLIOPRN_ROOT/dtspool: where the spooler looks for reports.
std::string spoolFolder();

}  // namespace folio::platform
