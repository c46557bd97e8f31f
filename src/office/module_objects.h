#pragma once
// The office module's objects as the program sees them. Every call goes through to the
// module's own object, and whatever it throws comes back as the program's own OfficeError with
// the same text: the module's types are hidden in it, so an OfficeError of its own would pass
// every `catch (const OfficeError&)` of the program by.
#include <exception>
#include <memory>
#include <utility>

#include "office/office.h"

namespace folio::office {

// What the program says of an exception of the module's that is no std::exception.
inline constexpr const char* kUnknownModuleFailure = "the office client failed without a reason";

// Runs `call` (a call into the module), turning whatever it throws into an OfficeError.
template <typename Call>
decltype(auto) acrossModule(Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception& e) {  // its type information is libstdc++'s, shared by both
    throw OfficeError(e.what());
  } catch (...) {
    throw OfficeError(kUnknownModuleFailure);
  }
}

class ModuleOffice final : public Office {
 public:
  // Calls go to `inner`, the module's office, which the module keeps and ends.
  explicit ModuleOffice(Office& inner) : inner_(inner) {}

  std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet() override;

 private:
  Office& inner_;
};

}  // namespace folio::office
