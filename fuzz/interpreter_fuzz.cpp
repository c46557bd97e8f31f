// The control-code stream into a back-end that records every call: any report, read through
// buffers of odd sizes, with barcodes drawn or as fonts, converted or not.
#include "fuzz_support.h"
#include "report/interpreter.h"
#include "support/recording_backend.h"

namespace {

constexpr double kFontSizes[] = {12, 10, 8, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  const unsigned char flags = input.take();
  fuzz::quietUi();
  report::StreamSettings settings;
  settings.drawBarcodes = flags & 1;
  settings.convert = flags & 2;
  settings.codePage = flags & 4 ? platform::OemCodePage::Cp437 : platform::OemCodePage::Cp850;
  settings.margin = (flags >> 3) & 3;
  settings.fontSize = kFontSizes[flags >> 6];

  testing::RecordingBackend engine;
  engine.Init();
  engine.SelPrinter(false);
  engine.BeginDoc("list");
  engine.BeginPage();
  report::ReportFile file(fuzz::scratchFile("REPORT.TXT", input.rest()), 1 + flags % 7 * 97);
  report::runStream(file, engine, settings);
  engine.EndPage();
  engine.EndDoc();
  engine.Release();
  return 0;
}
