#pragma once
// A job of the printer application: the printer's set-up read, the job's bytes given to the
// headless program (a DOS report, sent as application/octet-stream or text/plain, untouched)
// or kept as they came (a PDF), and the outcome told back over IPP: the job's state, its pages,
// job-state-reasons and, on failure, job-state-message with the program's own words.
#include <pappl/pappl.h>

namespace folio::printer_app {

// PAPPL's filter callback for every format the printers take; runs in the job's thread.
bool printJob(pappl_job_t* job, pappl_device_t* device, void* data);

}  // namespace folio::printer_app
