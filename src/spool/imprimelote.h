#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "report/job.h"

namespace folio::spool {

// Where the spooler says what it is doing: the tray icon's tooltip, in Windows-1252.
using Tooltip = std::function<void(std::string_view cp1252Text)>;

// The spooler: prints and deletes every report that arrives in the spool folder, with the
// options it was started with (the job's CPREV), until the program is released. Returns how it
// ended. The caller owns the window it runs in, and what ends it (the tray's "Salir", signals).
report::ReportOutcome IMPRIMELOTE(const report::JobVariables& job, Tooltip tooltip);

}  // namespace folio::spool
