#pragma once
// One scheduler for a whole suite: "Office" (the default) and "Label" print to recording
// AppSocket printers, "Closed" refuses every job.
#include <memory>
#include <string>

#include "support/private_cupsd.h"

namespace folio::testing {

struct OfficePrinters {
  PrivateCupsd cupsd;
  SocketPrinter office;
  SocketPrinter label;
  OfficePrinters();
};

// Started in SetUpTestSuite, stopped in TearDownTestSuite; a start that failed keeps its
// reason for the tests to report.
class SharedPrinters {
 public:
  void start();
  void stop() { printers_.reset(); }
  explicit operator bool() const { return printers_ != nullptr; }
  OfficePrinters& operator*() { return *printers_; }
  OfficePrinters* operator->() { return printers_.get(); }
  const std::string& failure() const { return failure_; }

 private:
  std::unique_ptr<OfficePrinters> printers_;
  std::string failure_;
};

}  // namespace folio::testing
