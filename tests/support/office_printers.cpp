/*
 * Sets up a scheduler with three queues, each added before it is closed or made the default, and
 * keeps a failed start as text instead of letting the exception out.
 */
#include "support/office_printers.h"

namespace folio::testing {

OfficePrinters::OfficePrinters() {
  cupsd.addQueue("Office", office.deviceUri());
  cupsd.addQueue("Label", label.deviceUri());
  cupsd.addQueue("Closed", "socket://127.0.0.1:9/");
  cupsd.rejectJobs("Closed");
  cupsd.setDefault("Office");
}

void SharedPrinters::start() {
  try {
    printers_ = std::make_unique<OfficePrinters>();
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
}

}  // namespace folio::testing
