/*
 * Forwards one print job to a document obtained from the desktop printing layer. Until start
 * succeeds document_ is null, and the page and scale calls do nothing.
 */
#include "engine/backends/desktop_job.h"
#include "platform/ansi_text.h"

#include <algorithm>

namespace folio::engine {

std::vector<platform::Printer> sortedPrinters() {
  auto printers = platform::localPrinters();
  // Sorts by name; printers with equal names may come in either order.
  std::ranges::sort(printers, {}, &platform::Printer::name);
  return printers;
}

bool DesktopJob::start(const gui::DocumentSetup& setup, std::string& failure) {
  gui::PrintingLayer* layer = gui::printingLayer();
  if (!layer) {
    failure = "no hay capa de impresión de escritorio en este programa"_ansi;
    return false;
  }
  // The layer receives failure to fill in, and a null document makes start return false.
  document_ = layer->startDocument(setup, failure);
  return document_ != nullptr;
}

void DesktopJob::beginPage() {
  if (document_) document_->beginPage();
}

void DesktopJob::endPage() {
  if (document_) document_->endPage();
}

void DesktopJob::setPreviewScale(double scale) {
  if (document_) document_->setPreviewScale(scale);
}

bool DesktopJob::finish(std::string& failure) {
  if (!document_) return true;  // the start failed and said so already
  if (document_->finish()) return true;
  failure = document_->failure();
  return false;
}

}  // namespace folio::engine
