// folioprn-printer-app: the network printer for DOS reports, over PAPPL's main loop and its
// sub-commands (server, add, modify, printers, submit, jobs, status, shutdown, ...).
#include <pappl/pappl.h>

#include "platform/version.h"
#include "printer_app/command_line.h"
#include "printer_app/documents.h"
#include "printer_app/driver.h"
#include "printer_app/system.h"

namespace {

int mainloop(std::vector<char*>& argv) {
  using namespace folio::printer_app;
  return papplMainloop(static_cast<int>(argv.size()) - 1, argv.data(), FOLIOPRN_VERSION, nullptr,
                       driverCount(), drivers(), nullptr, driverCallback, nullptr, nullptr,
                       makeSystem, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace folio::printer_app;
  placeDocumentsAsAQueue();
  const CommandLine line = splitVendorOptions(argc, argv);
  std::vector<char*> first = pointersOf(line.first);
  const int status = mainloop(first);
  if (status != 0 || line.then.empty()) return status;
  std::vector<char*> then = pointersOf(line.then);
  return mainloop(then);
}
