#pragma once
// The printers' drivers: one per kind of Folioprn set-up (PDF, RTF, CSV or workbook documents
// in a folder; the pages or the raw report on a CUPS queue), each giving the printer its
// vendor options with their first values, and the "folioprn:" device every printer writes
// nothing to, since a job's output goes where its set-up says.
#include <pappl/pappl.h>

namespace folio::printer_app {

inline constexpr const char* kDeviceUri = "folioprn://documents";

// The table PAPPL lists (in the web interface's Add Printer, `drivers`, `add -m`).
pappl_pr_driver_t* drivers();
int driverCount();

bool driverCallback(pappl_system_t* system, const char* driverName, const char* deviceUri,
                    const char* deviceId, pappl_pr_driver_data_t* data, ipp_t** attrs,
                    void* context);

// Registers the "folioprn" device scheme; once, before the system runs.
void addDeviceScheme();

}  // namespace folio::printer_app
