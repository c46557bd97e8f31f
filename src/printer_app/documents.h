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

// How every document of the application takes its name, as a queue's do: never replacing one
// (`name (2).pdf` ...), readable by the owner and the folder's group. Set once, before any job.
void placeDocumentsAsAQueue();

// The setting that tells each job's program the same, for its environment.
std::string queueDocumentsSetting();

// Copies the whole of `fd` into `folder` as `base + ext`, or `base (2) + ext` ... when taken,
// as every document is made: whole or not at all, under the placement above; the name it took.
Result<std::string> storeUnique(int fd, const std::string& folder, std::string_view base,
                                std::string_view ext);

// The pages of a job's bytes: a report's form feeds plus one, or a PDF's page objects.
int countPages(int fd, bool pdf);

}  // namespace folio::printer_app
