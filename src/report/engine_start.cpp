/*
 * Takes a print engine from creation to its first open page, and gathers the settings the
 * control-code stream is read with. Both functions take the same job setup and character size, so
 * engine and stream start from the same values.
 */
#include "report/engine_start.h"

#include "engine/tprint.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/version.h"
#include "ui/ui.h"

namespace folio::report {

std::unique_ptr<engine::TPRINTBASE> startEngine(const JobSetup& setup, double nCharSize,
                                                const JobVariables& job,
                                                const std::string& docName) {
  auto engine = engine::TPRINT(job.CPREV.output->library);
  engine->Init();
  // The same /NOANSI turns off the stream's conversion, so the engine is told the code page of
  // text that reaches it unconverted.
  if (job.CPREV.setup.noAnsi) engine->oemText = platform::oemCodePage();
  if (setup.proportionalRows) {
    engine->SetProp(true);
    engine->nFontSize = nCharSize;
  }
  engine->SelPrinter(setup.select, setup.preview, setup.landscape, setup.paperSize, setup.printer,
                     setup.visible, std::nullopt, setup.bin);
  // Tested before BeginDoc, so a refused job begins no document; the engine is destroyed on
  // return.
  if (engine->lPrError) {
    // The back-end has said why, in the user's words; only a silent one gets this line.
    if (!engine->failureSaid())
      gui::reportFailure(platform::kProgramTitle, "no se pudo iniciar el trabajo de impresión"_ansi);
    return nullptr;
  }
  engine->BeginDoc(docName);
  engine->SetPreviewSize(2);
  // Only exactly 12 or 7 switches the mode; a size of 10 calls neither.
  if (nCharSize == 12) engine->NormalDos();
  if (nCharSize == 7) engine->CondenDos();
  engine->BeginPage();
  return engine;
}

StreamSettings streamSettings(const JobSetup& setup, double nCharSize,
                              const StreamOptions& options) {
  StreamSettings settings;
  settings.fontFace = setup.fontFace;
  settings.fontSize = nCharSize;
  settings.margin = options.margin;
  settings.barcodeMargin = options.barcodeMargin;
  settings.drawBarcodes = options.drawBarcodes;
  settings.convert = options.convert;
  settings.codePage = platform::oemCodePage();
  return settings;
}

}  // namespace folio::report
