#pragma once
// The office reached through UNO over a pipe bridge to an office process of our own.
#include <memory>
#include <string>

#include "office/office.h"
#include "office/uno/office_process.h"

namespace folio::office {

class UnoOffice final : public Office {
 public:
  // Starts the office program and connects to it, waiting at most FOLIOPRN_OFFICE_TIMEOUT
  // seconds (60 by default); a failure saying why when it is not there or does not answer.
  static Result<std::unique_ptr<UnoOffice>> start();
  ~UnoOffice() override;  // end()

  bool alive();  // the process runs and answers
  void end();
  std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet() override;

  struct Bridge;  // the UNO side, kept out of this header

 private:
  UnoOffice(std::unique_ptr<OfficeProcess> process, std::unique_ptr<Bridge> bridge);

  std::unique_ptr<OfficeProcess> process_;
  std::unique_ptr<Bridge> bridge_;
};

}  // namespace folio::office
