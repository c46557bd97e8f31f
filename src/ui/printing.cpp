/*
 * Keeps one process-wide, unowned pointer to the printing layer, null until one is installed or
 * after removal.
 */
#include "ui/printing.h"

namespace folio::gui {
namespace {

PrintingLayer*& current() {
  static PrintingLayer* installed = nullptr;
  return installed;
}

}  // namespace

PrintingLayer* printingLayer() { return current(); }
void installPrintingLayer(PrintingLayer* layer) { current() = layer; }

}  // namespace folio::gui
