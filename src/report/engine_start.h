#pragma once
// The steps of a report's job up to its first page, shared by a whole report and by each part
// of a burst one: the engine made, its target chosen and the document begun; and the settings
// the control-code stream is read with.
#include <memory>
#include <string>

#include "engine/tprintbase.h"
#include "report/interpreter.h"
#include "report/job.h"
#include "report/job_setup.h"

namespace folio::report {

// The engine, its document `docName` begun up to its first page; nullptr (with a stderr line)
// when it refused the job.
std::unique_ptr<engine::TPRINTBASE> startEngine(const JobSetup& setup, double nCharSize,
                                                const JobVariables& job,
                                                const std::string& docName);

StreamSettings streamSettings(const JobSetup& setup, double nCharSize,
                              const StreamOptions& options);

}  // namespace folio::report
