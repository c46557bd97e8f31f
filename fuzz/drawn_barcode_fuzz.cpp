// A barcode drawn as bars by the engine: a type name (or one of the table, by the first byte),
// a text, a position, a size and a direction, into a back-end that records every bar.
#include <cmath>
#include <cstring>
#include <string>

#include "barcode/drawn_types.h"
#include "fuzz_support.h"
#include "support/recording_backend.h"

namespace {

// A number from the next eight bytes, as the engine would take any double, NaN included.
double number(folio::fuzz::Input& input) {
  unsigned char bytes[8];
  for (unsigned char& byte : bytes) byte = input.take();
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  const unsigned char pick = input.take();
  std::string type;
  if (pick < 2 * folio::barcode::kDrawnTypes.size())
    type = barcode::kDrawnTypes[pick % barcode::kDrawnTypes.size()].name;
  else
    type = std::string(input.until('\n'));
  const double row = number(input), column = number(input);
  const bool sideways = pick & 1;
  std::optional<double> width, height;
  if (pick & 2) width = number(input);
  if (pick & 4) height = number(input);
  const std::string text(input.rest());

  fuzz::quietUi();
  testing::RecordingBackend engine;
  engine.Init();
  engine.SelPrinter(false);
  engine.BeginDoc("list");
  engine.BeginPage();
  if (pick & 8) engine.SetUnits("MM");
  engine.PrintBarcode(row, column, text, type, engine::Colour{pick, 0, 255}, sideways, width,
                      height);
  engine.EndPage();
  engine.EndDoc();
  return 0;
}
