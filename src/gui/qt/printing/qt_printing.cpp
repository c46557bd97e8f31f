/*
 * While it lives, the object stands in as the program's printing layer, and it puts the former one
 * back when destroyed. Its dialog picks a printer and copy settings, and startDocument() turns a
 * job's setup into either a preview or a document bound for the printer. The caller draws on both
 * through the same PrintDocument interface.
 */
#include "gui/qt/printing/qt_printing.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/page_files.h"
#include "gui/qt/printing/media.h"
#include "gui/qt/printing/painter_canvas.h"
#include "gui/qt/printing/preview_document.h"
#include "gui/qt/printing/printer_document.h"
#include "gui/qt/text.h"
#include "ui/ui.h"
#include "platform/diagnostics.h"
#include "platform/printers.h"

namespace folio::gui {

QtPrinting::QtPrinting() : previous_(printingLayer()) {
  removeStalePageFiles();
  installPrintingLayer(this);
}

// Layers nest like a stack: with several alive, they must go in the reverse order of their
// creation, or an older layer is put back over a newer one.
QtPrinting::~QtPrinting() { installPrintingLayer(previous_); }

std::optional<PrintDialogChoice> QtPrinting::printDialog(const PageSetup& setup) {
  std::string printer = setup.printer.empty() ? platform::defaultPrinter() : setup.printer;
  // With no screen the dialog is skipped and the named or default printer is taken as the answer;
  // having neither counts as a cancelled dialog.
  if (ui().headless()) {
    if (printer.empty()) return std::nullopt;
    platform::diagnostic("Imprimir: " + printer + " (sin pantalla: impresora predeterminada)");
    return PrintDialogChoice{printer, setup.copies, setup.collate};
  }
  QPrinter qprinter(QPrinter::HighResolution);
  if (!printer.empty()) qprinter.setPrinterName(QString::fromUtf8(platform::queueName(printer)));
  qprinter.setCopyCount(setup.copies);
  QPrintDialog dialog(&qprinter, QApplication::activeWindow());
  dialog.setObjectName("folioprn_print_dialog");
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  if (dialog.exec() != QDialog::Accepted || qprinter.printerName().isEmpty()) return std::nullopt;
  return PrintDialogChoice{fromQt(qprinter.printerName()), qprinter.copyCount(),
                           qprinter.collateCopies()};
}

std::optional<std::string> QtPrinting::mediaName(int paper) {
  auto size = pageSizeOf(paper);
  if (!size) return std::nullopt;
  return ippMediaName(*size);
}

std::unique_ptr<PrintDocument> QtPrinting::startDocument(const DocumentSetup& setup,
                                                         std::string& failure) {
  // A preview does not touch failure here; only a printer document can fail to start and return
  // null.
  if (setup.destination == Destination::Preview) return std::make_unique<PreviewDocument>(setup);
  return PrinterDocument::start(setup, failure);
}

}  // namespace folio::gui
