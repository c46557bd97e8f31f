#include "engine/backends/ports/dosprint.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/backends/backends.h"
#include "engine/messages.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/device_copy.h"
#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/ports.h"
#include "platform/printers.h"
#include "platform/temp_file.h"
#include "platform/text.h"

namespace folio::engine {
namespace {

// Every name the port check accepts is a part of this text.
constexpr std::string_view kDosPorts = "PRN LPT1: LPT2: LPT3: LPT4: LPT5: LPT6:";

// The print file's name in the temporary folder: "T", a number, ".prn".
constexpr std::string_view kPrintFilePrefix = "T";
constexpr std::string_view kPrintFileSuffix = ".prn";

constexpr char kCondensed = 0x0F;  // Epson: condensed print
constexpr char kNormal = 0x12;     // Epson: cancel condensed print

// Rows and columns are whole numbers to a character printer; the fraction is dropped, and
// values no page could hold are cut to a size the arithmetic can carry.
long long cell(double value) {
  constexpr double kLimit = 1e12;
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

// The port chosen with a list entry "port, printer". A DOS port is the entry's first six
// characters ("LPT1:,"); a CUPS device URI says how the server reaches its printer, not how
// this program does, so the destination's own queue is used instead.
std::string portOfEntry(std::string_view entry) {
  size_t comma = entry.find(", ");
  std::string_view port = entry.substr(0, comma);
  std::string name = platform::upper1252(port);
  bool parallelPort =
      name.size() == 5 && name.starts_with("LPT") && kDosPorts.find(name) != std::string_view::npos;
  if (parallelPort) return std::string(entry.substr(0, 6));
  if (comma == std::string_view::npos) return std::string(entry);
  return "cups:" + std::string(entry.substr(comma + 2));
}

// The print files that runs killed before their end left in the temporary folder, and no
// other, since every running job holds its own, go before this run makes its first one. Only a
// run that makes print files reads the folder, which in a large one is most of a short job.
void removeAbandonedPrintFiles() {
  static const bool removed =
      (platform::removeAbandonedFiles(platform::tempFolder(), kPrintFilePrefix, kPrintFileSuffix),
       true);
  (void)removed;
}

}  // namespace

// ---- The print head.

void PrintHead::moveTo(long long row, long long column) {
  if (row == row_) {
    if (column < column_) {
      sink_.put('\r');
      column_ = 0;
    }
  } else {
    ++row_;
    if (row < row_) {
      sink_.put('\f');
      sink_.put('\r');
      row_ = 0;
    } else {
      sink_.put('\r');
      sink_.put('\n');
    }
    for (; row_ < row; ++row_) {
      sink_.put('\r');
      sink_.put('\n');
    }
    column_ = 0;
  }
  if (column > column_) {
    sink_.fill(' ', static_cast<size_t>(column - column_));
    column_ = column;
  }
}

void PrintHead::place(long long row, long long column, std::string_view text) {
  moveTo(row, column);
  sink_.write(text);
  column_ += static_cast<long long>(text.size());
}

void PrintHead::placeRun(long long row, long long column, char c, long long count) {
  moveTo(row, column);
  if (count <= 0) return;
  sink_.fill(c, static_cast<size_t>(count));
  column_ += count;
}

void PrintHead::eject() {
  sink_.put('\f');
  sink_.put('\r');
  home();
}

// ---- The back-end.

TPRINTBASE& TDOSPRINT::PrintImage(double, double, double, double, std::string) { return *this; }

void TDOSPRINT::InitX() { cPrintLibrary = "DOSPRINT"; }

void TDOSPRINT::SelPrinterX(bool lSelect, bool, bool, std::optional<int>,
                            const std::optional<std::string>& printer, std::optional<int>,
                            std::optional<int>) {
  std::string port = printer ? platform::upper1252(*printer) : std::string();
  if (printer && (port.empty() || kDosPorts.find(port) == std::string_view::npos)) {
    refuseJob("", message(Message::BadPort));
    return;
  }
  // A port named by the caller is used as it is: the spooler always asks for selection, and
  // with /IMP it must not stop at a dialog for every report.
  if (lSelect && !printer)
    choosePort();
  else
    cPort = port.empty() ? "PRN" : port;
}

std::optional<std::string> TDOSPRINT::chooseEntry(const std::vector<std::string>& items,
                                                  std::optional<int> preselected) {
  auto choice = gui::ui().chooseFromList({message(Message::ChoosePrinter), items, preselected,
                                          message(Message::Ok), message(Message::Cancel)});
  switch (choice.outcome) {
    case gui::DialogOutcome::Ok:
      if (choice.index < 0 || choice.index >= static_cast<int>(items.size())) return "";
      return items[static_cast<size_t>(choice.index)];
    // Escape and the window's close button mean Cancelar to the user: going on with the port
    // that was never chosen would print where nobody asked.
    case gui::DialogOutcome::Cancel:
    case gui::DialogOutcome::Closed: break;
  }
  jobCancelled("no se eligió puerto"_ansi);
  return std::nullopt;
}

void TDOSPRINT::choosePort() {
  aPorts = ALOCALPORTS();
  std::sort(aPorts.begin(), aPorts.end());
  if (auto entry = chooseEntry(aPorts, aPorts.empty() ? std::nullopt : std::optional<int>(0)))
    cPort = portOfEntry(*entry);
}

void TDOSPRINT::BeginDocX() {
  discardPrintFile();
  head_.home();
  if (!openPort()) openTempFile();
}

// A print file that only goes on to a file is written there straight away, so its bytes are
// written once. Devices and pipes still get the copy at the end, which waits for them in steps
// that a termination signal can end.
bool TDOSPRINT::openPort() {
  if (ImPreview || !cPrintLibrary.starts_with("DOSPRINT")) return false;
  platform::PortTarget target = platform::portTarget(cPort);
  if (target.kind != platform::PortTarget::Kind::Path || target.target.empty()) return false;
  const auto opened = platform::openPortFile(target.target);
  if (opened && !*opened) return false;
  portPath_ = std::move(target.target);
  if (!opened) {
    failPort(PortFailure::Open, portPath_, opened.message());
    return true;
  }
  file_.emplace(**opened, portPath_);
  writer_.attach(&*file_);
  return true;
}

void TDOSPRINT::openTempFile() {
  portPath_.clear();
  removeAbandonedPrintFiles();
  auto created =
      platform::createOwnedFile(platform::tempFolder(), kPrintFilePrefix, kPrintFileSuffix);
  if (!created) {
    int error = errno;
    failOutput("No se pudo crear el archivo de impresión en "_ansi + platform::tempFolder() + ": " +
               platform::errnoText(error));
    return;
  }
  printFileLock_ = std::move(created->lock);
  file_.emplace(created->fd, std::move(created->path));
  writer_.attach(&*file_);
  TempFile = file_->path();
}

void TDOSPRINT::failPort(PortFailure failure, std::string_view path, std::string_view why) {
  const std::string& what = failure == PortFailure::Open
                                ? "No se pudo abrir el puerto"_ansi
                                : "No se pudo enviar el archivo de impresión al puerto"_ansi;
  failOutput(what + " " + cPort + " (" + std::string(path) + "): " + platform::utf8ToAnsi(why));
}

void TDOSPRINT::EndDocX() {
  if (file_) {
    writer_.flush();
    const Status written = file_->finish();
    if (!portPath_.empty()) {
      if (!written) failPort(PortFailure::Send, portPath_, written.message());
    } else if (!written) {
      failOutput("No se pudo escribir el archivo de impresión "_ansi + TempFile + ": " +
                 written.message());
    } else if (ImPreview) {
      viewer_.show(TempFile, cPrintLibrary, [this] { PrintMode(); });
    } else {
      PrintMode();
    }
  }
  discardPrintFile();
}

// The port keeps what reached it; only a print file of our own is removed.
void TDOSPRINT::discardPrintFile() {
  writer_.attach(nullptr);
  if (!file_) return;
  (void)file_->finish();  // what failed was said in EndDocX, or the job was given up
  if (portPath_.empty()) ::unlink(file_->path().c_str());
  file_.reset();
  printFileLock_.reset();
}

void TDOSPRINT::BeginPageX() { head_.place(0, 0, {}); }

void TDOSPRINT::EndPageX() { head_.eject(); }

void TDOSPRINT::PrintDataX(double nRow, double nCol, const Value&, const std::string&, double,
                           bool lBold, const Colour&, const std::string&, double,
                           const std::string& cText, bool, double) {
  head_.place(cell(nRow), cell(nCol), cText);
  if (lBold) head_.place(cell(nRow), cell(nCol), cText);  // the impact printer's overstrike
}

void TDOSPRINT::PrintLineX(double nRow, double nCol, double nToRow, double nToCol, const Colour&,
                           double) {
  if (nRow != nToRow) return;  // only horizontal lines can be typed
  head_.placeRun(cell(nRow), cell(nCol), '-', cell(nToCol - nCol + 1));
}

void TDOSPRINT::CondenDosX() { head_.place(head_.row(), head_.column(), {&kCondensed, 1}); }

void TDOSPRINT::NormalDosX() { head_.place(head_.row(), head_.column(), {&kNormal, 1}); }

// ---- Free functions.

std::vector<std::string> ALOCALPORTS() {
  std::vector<std::string> entries;
  for (const auto& printer : platform::localPrinters())
    entries.push_back(printer.deviceUri + ", " + printer.name);
  return entries;
}

std::unique_ptr<TPRINTBASE> makeDosPrint(std::string_view) { return std::make_unique<TDOSPRINT>(); }

}  // namespace folio::engine
