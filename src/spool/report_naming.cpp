/*
 * Builds the document name of a spooled report from a pattern and describes where its output went.
 * The pattern comes from the environment, ReportStamps supplies the text that tells reports apart
 * in time, and documentNameFor puts both together with the report's name.
 */
#include "spool/report_naming.h"

#include <algorithm>
#include <cstdlib>

#include "engine/parsename.h"
#include "platform/dos_path.h"
#include "platform/name_pattern.h"

namespace folio::spool {

std::optional<std::string> spoolDocumentPattern() {
  const char* pattern = std::getenv("FOLIOPRN_SPOOL_DOCUMENT");
  if (!pattern || !*pattern) return std::nullopt;
  return std::string(pattern);
}

std::string documentNameFor(std::string_view pattern, std::string_view reportName,
                            const NameValues& values) {
  const size_t extension = reportName.rfind('.');
  // A name whose only full stop comes first, such as ".TXT", is kept whole and becomes "_TXT"; one
  // without any is kept whole too.
  std::string stem(reportName.substr(0, extension == 0 ? reportName.size() : extension));
  // The document's extension is cut at its first full stop; the report's name must survive it.
  std::replace(stem.begin(), stem.end(), '.', '_');
  return platform::fillPattern(pattern, {{"report", platform::safeNameComponent(stem, "informe")},
                                         {"stamp", values.stamp},
                                         {"documents", values.documents}});
}

bool namesDocumentsFolder(std::string_view pattern) {
  return pattern.find("{documents}") != std::string_view::npos;
}

std::string ReportStamps::next(std::time_t now) {
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  // Only the last second is remembered: three calls within it give the plain time, then " (2)" and
  // " (3)", and a different second starts again at 1.
  if (second_ != text) {
    second_ = text;
    inSecond_ = 0;
  }
  ++inSecond_;
  return inSecond_ == 1 ? second_ : second_ + " (" + std::to_string(inSecond_) + ")";
}

std::string outputOf(const report::JobVariables& job) {
  // The job must have an output chosen, as the pointer is followed unchecked.
  const engine::Output& output = *job.CPREV.output;
  if (!output.extension.empty())
    return platform::hostPath(engine::PARSENAME(job.NOMBREDOC, output.extension.substr(1)));
  std::string said(output.library);
  if (job.CPREV.setup.printer) said += " " + *job.CPREV.setup.printer;
  return said;
}

}  // namespace folio::spool
