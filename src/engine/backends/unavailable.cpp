// Outputs that exist on the original platform but not (yet) in this build. Choosing one is a
// job the engine cannot start: the caller sees lPrError, as for a missing printer.
#include <string>

#include "engine/backends/backends.h"
#include "engine/messages.h"
#include "platform/ansi_text.h"

namespace folio::engine {
namespace {

class UnavailableBackend final : public TPRINTBASE {
 public:
  explicit UnavailableBackend(std::string_view library) : library_(library) {}

 protected:
  void InitX() override { cPrintLibrary = library_; }
  void SelPrinterX(bool, bool, bool, std::optional<int>, const std::optional<std::string>&,
                   std::optional<int>, std::optional<int>) override {
    refuseJob(message(Message::ErrorTitle),
              "La salida " + library_ + " no está disponible en esta versión"_ansi);
  }

 private:
  std::string library_;
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeUnavailable(std::string_view library) {
  return std::make_unique<UnavailableBackend>(library);
}

}  // namespace folio::engine
