/*
 * start() creates the temporary file and passes its descriptor to the document, whose pages are
 * then drawn through PdfPages into that file. finish() completes and closes the PDF before handing
 * its path to the spooler, together with the options planJob() worked out at construction. It is
 * meant to be called once, after the last page, because it gives up pages_. The destructor removes
 * the file whether or not the job was sent.
 */
#include "gui/qt/printing/printer_document.h"

#include <unistd.h>

#include <cstring>

#include "gui/qt/printing/media.h"
#include "gui/qt/printing/painter_canvas.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/job_attributes.h"
#include "platform/temp_file.h"
#include "ui/page_recording.h"

namespace folio::gui {
namespace {

NullCanvas betweenPages;

std::string spoolFailureText(const platform::SpoolResult& result, const std::string& printer) {
  const std::string detail = platform::utf8ToAnsi(result.detail);
  switch (result.code) {
    case platform::kSpoolNoPrinter:
      return "la impresora " + printer + " no existe o no responde (" + detail + ")";
    case platform::kSpoolJobRefused:
      return "la impresora " + printer + " no acepta trabajos (" + detail + ")";
    default: return "el trabajo no se pudo enviar a " + printer + " (" + detail + ")";
  }
}

}  // namespace

// Paper that maps to a known size is asked for by name. Otherwise the layout takes the printer's
// default size and no "media" option is sent, which leaves the choice to the queue. A bin or
// quality with no matching keyword is left out in the same way.
JobPlan planJob(const PageSetup& setup) {
  JobPlan plan;
  const bool landscape = setup.orientation == Orientation::Landscape;
  std::optional<QPageSize> size;
  if (setup.paper) size = pageSizeOf(*setup.paper);
  if (size)
    plan.options.push_back({"media", ippMediaName(*size)});
  else
    size = defaultPageSize(platform::printerInfo(setup.printer).mediaDefault);
  plan.layout = pageLayoutOf(*size, landscape);
  // These are the IPP enum values: 3 is portrait and 4 is landscape.
  plan.options.push_back({"orientation-requested", landscape ? "4" : "3"});
  if (setup.bin)
    if (auto source = platform::mediaSourceKeyword(*setup.bin))
      plan.options.push_back({"media-source", *source});
  if (setup.quality)
    if (auto quality = platform::qualityOption(*setup.quality)) plan.options.push_back(*quality);
  // A count of 0 or less is sent as 1. Collation means something only for several copies, so it is
  // sent from 2 up.
  plan.options.push_back({"copies", std::to_string(std::max(1, setup.copies))});
  if (setup.copies > 1) plan.options.push_back({"collate", setup.collate ? "true" : "false"});
  return plan;
}

double paperHeightOf(const QPageLayout& layout) {
  return layout.fullRect(QPageLayout::Millimeter).height();
}

std::unique_ptr<PrinterDocument> PrinterDocument::start(const DocumentSetup& setup,
                                                        std::string& failure) {
  auto file = platform::createExclusiveFile(platform::tempFolder(), "folioprn-job-", ".pdf");
  if (!file) {
    failure = "no se pudo crear el archivo temporal del trabajo en " + platform::tempFolder() +
              ": " + platform::errnoText(errno);
    return nullptr;
  }
  return std::unique_ptr<PrinterDocument>(new PrinterDocument(setup, file->path, file->fd));
}

PrinterDocument::PrinterDocument(const DocumentSetup& setup, std::string path, int fd)
    : setup_(setup), plan_(planJob(setup.page)), path_(std::move(path)), canvas_(&betweenPages) {
  // AutoCloseHandle makes file_ the owner of the descriptor, which is then closed with it. The
  // file has to be open before PdfPages begins to write to it.
  file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  pages_ = std::make_unique<PdfPages>(file_, plan_.layout, fromCp1252(setup.title));
}

PrinterDocument::~PrinterDocument() {
  // PdfPages may still end its painter while being destroyed, and that writes to file_, so it goes
  // before the file is closed.
  pages_.reset();
  file_.close();
  ::unlink(path_.c_str());
}

void PrinterDocument::beginPage() {
  ++page_;
  canvas_ = &pages_->beginPage();
}

void PrinterDocument::endPage() {
  canvas_ = &betweenPages;
  // Only the first page with text off the paper is reported, so a long job with the same fault on
  // each page gives one message.
  if (auto row = pages_->endPage(); row && !outsideReported_) {
    outsideReported_ = true;
    platform::diagnostic("página "_ansi + std::to_string(page_) + ": texto fuera del papel (a " +
                         std::to_string(int(*row)) + " mm del borde superior); no se imprime");
  }
}

bool PrinterDocument::finish() {
  // A failed finish() skips the flush. The writer is released and the file closed in either case,
  // so that the spooler reads a complete file by its path.
  bool written = pages_->finish() && file_.flush();
  pages_.reset();
  file_.close();
  if (!written) {
    failure_ = "el documento para " + setup_.page.printer + " no se pudo escribir en " + path_;
    return false;
  }
  auto result = platform::spoolDocument(setup_.page.printer, path_, setup_.title, "application/pdf",
                                        plan_.options);
  if (result.code != platform::kSpoolOk) {
    failure_ = spoolFailureText(result, setup_.page.printer);
    return false;
  }
  // A stopped printer still accepts jobs into its queue, so this is only a notice and the result
  // remains a success.
  if (platform::printerInfo(setup_.page.printer).stopped)
    platform::diagnostic("la impresora " + setup_.page.printer +
                         " está detenida: el trabajo espera en su cola"_ansi);
  return true;
}

}  // namespace folio::gui
