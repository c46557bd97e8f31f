#pragma once
// Whether a print job can be a DOS report at all: a queue of DOS reports that is sent a PDF
// by mistake should say so and let the job go, not print pages of PDF syntax.
#include <optional>
#include <string>
#include <string_view>

namespace folio::cups {

// What the job is instead, from the MIME type CUPS found (CONTENT_TYPE) and the job's first
// bytes; nullopt when it may be a report. A report is text with control bytes: CUPS types it
// text/plain or application/octet-stream (or application/vnd.cups-raw with lp -o raw).
std::optional<std::string> notAReport(std::string_view contentType, std::string_view firstBytes);

}  // namespace folio::cups
