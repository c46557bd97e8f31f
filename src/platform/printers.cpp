/*
 * Lists CUPS destinations, reads what one of them supports and sends files to it as jobs. The
 * public functions test libcups() before their first CUPS call, and the helpers rely on that test.
 * What CUPS allocates is copied into strings and vectors before it is released. Sending keeps a
 * fixed order: find the destination, open the file, create the job, start its document, stream the
 * blocks, finish. Once the job exists, a failure on that path also cancels it.
 */
#include "platform/printers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/cups_library.h"
#include "platform/errno_text.h"
#include "platform/fd.h"

namespace folio::platform {
namespace {

constexpr size_t kSpoolBlock = 32768;

// Owns the array cupsGetDests2 allocates, and frees it with the count it came with. Copying is
// deleted because two owners would free the same array. Build one only after libcups() has tested
// true.
struct Dests {
  cups_dest_t* list = nullptr;
  int count = 0;
  Dests() { count = libcups()->cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
  ~Dests() { libcups()->cupsFreeDests(count, list); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
};

// read(2) that retries when a signal interrupts it.
ssize_t readSome(int fd, char* buffer, size_t size) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

// Takes the text of the latest CUPS error, so it has to run before another CUPS call replaces it.
// As an argument of abandonJob it is evaluated before the cancel request goes out.
SpoolResult spoolFailure(int code) { return {code, libcups()->cupsLastErrorString()}; }

// A job that cannot be completed is withdrawn, so the queue does not print half of it.
SpoolResult abandonJob(const std::string& printer, int job, SpoolResult result) {
  libcups()->cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
  return result;
}

}  // namespace

std::vector<Printer> localPrinters() { return listPrinters().printers; }

PrinterList listPrinters() {
  if (!libcups()) return {};
  Dests dests;
  PrinterList list;
  for (int i = 0; i < dests.count; ++i) {
    const cups_dest_t& dest = dests.list[i];
    if (dest.instance) continue;  // an lpoptions instance prints to the same queue
    const char* uri = libcups()->cupsGetOption("device-uri", dest.num_options, dest.options);
    list.printers.push_back({utf8ToAnsi(dest.name), uri ? uri : ""});
  }
  // An empty list alone may just mean a server without printers; the error status tells the two
  // apart. With a count of 0 the loop above made no CUPS call, so the status is still that of the
  // enumeration.
  if (dests.count == 0 && libcups()->cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
    std::string server = libcups()->cupsServer();
    // A socket path starts with "/" and has no port; a host gets one, as in "localhost:631".
    if (!server.starts_with('/')) server += ":" + std::to_string(libcups()->ippPort());
    list.unreachableServer = utf8ToAnsi(server);
  }
  return list;
}

std::string printersSaid(const PrinterList& list) {
  // Tested first, because an unreachable server also leaves the printer list empty.
  if (!list.unreachableServer.empty())
    return "no responde el servidor de impresión CUPS "_ansi + list.unreachableServer;
  if (list.printers.empty()) return "no hay impresoras instaladas";
  std::string said = "las impresoras son: ";
  for (size_t i = 0; i < list.printers.size(); ++i) said += (i ? ", " : "") + list.printers[i].name;
  return said;
}

std::string defaultPrinter() {
  if (!libcups()) return {};
  // A null name asks CUPS for the default destination.
  cups_dest_t* dest = libcups()->cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  std::string name = utf8ToAnsi(dest->name);
  libcups()->cupsFreeDests(1, dest);
  return name;
}

std::string queueName(std::string_view printerName) {
  std::string printer = ansiToUtf8(printerName);
  // A queue name cannot hold a blank; the command line writes "_" for one (/IMP[HP_LASERJET])
  // and the program turns it into a blank, so a blank here stands for the queue's "_".
  std::replace(printer.begin(), printer.end(), ' ', '_');
  return printer;
}

// The raw format tells the scheduler to pass the bytes on without filtering them.
SpoolResult spoolRaw(std::string_view printerName, const std::string& file,
                     std::string_view titleText) {
  return spoolDocument(printerName, file, titleText, CUPS_FORMAT_RAW, {});
}

// Checks that need no job come first, so a bad argument, an unknown printer or an unreadable file
// leaves nothing in the queue to withdraw.
SpoolResult spoolDocument(std::string_view printerName, const std::string& file,
                          std::string_view titleText, const char* format,
                          const std::vector<JobOption>& jobOptions) {
  if (printerName.empty() || file.empty()) return {kSpoolBadArguments, {}};
  const std::string printer = queueName(printerName);
  const std::string title = ansiToUtf8(titleText);
  // Without the library there is no printer to be had; the reason goes with the failure.
  if (!libcups()) return {kSpoolNoPrinter, libcups().problem()};

  // Looked up only to learn whether the destination exists; the calls below take the queue's name,
  // so it is freed at once.
  cups_dest_t* dest = libcups()->cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (!dest) return spoolFailure(kSpoolNoPrinter);
  libcups()->cupsFreeDests(1, dest);

  Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return {kSpoolFileUnreadable, platform::errnoTextUtf8(errno)};
  // The non-throwing form lets a failed allocation of the block come back as a result code instead
  // of an exception.
  std::unique_ptr<char[]> block(new (std::nothrow) char[kSpoolBlock]);
  if (!block) return {kSpoolNoMemory, {}};

  // cupsAddOption may move the array and returns the new count, so both are carried from one call
  // to the next.
  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (const auto& option : jobOptions)
    optionCount =
        libcups()->cupsAddOption(option.name.c_str(), option.value.c_str(), optionCount, &options);
  int job = libcups()->cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), optionCount,
                                     options);
  // Released before the job number is tested, so that a refused job does not leak the options.
  libcups()->cupsFreeOptions(optionCount, options);
  if (job == 0) return spoolFailure(kSpoolJobRefused);
  // The final 1 marks this as the job's last document, so the scheduler waits for no further one.
  if (libcups()->cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), format,
                                   1) != HTTP_STATUS_CONTINUE)
    return abandonJob(printer, job, spoolFailure(kSpoolDocumentRefused));

  for (;;) {
    ssize_t n = readSome(source.get(), block.get(), kSpoolBlock);
    if (n < 0) {
      // The errno text is saved before the CUPS calls below, which may change errno.
      SpoolResult failure{kSpoolWriteFailed, platform::errnoTextUtf8(errno)};
      libcups()->cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return abandonJob(printer, job, failure);
    }
    if (n == 0) break;
    if (libcups()->cupsWriteRequestData(CUPS_HTTP_DEFAULT, block.get(), static_cast<size_t>(n)) !=
        HTTP_STATUS_CONTINUE) {
      // Ends the open document request before the cancel request is sent.
      libcups()->cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return abandonJob(printer, job, spoolFailure(kSpoolWriteFailed));
    }
  }
  // The IPP success codes used here run from 0 to 2, IPP_STATUS_OK_CONFLICTING being 2; a greater
  // status means the scheduler did not accept the document.
  if (libcups()->cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) > IPP_STATUS_OK_CONFLICTING)
    return abandonJob(printer, job, spoolFailure(kSpoolWriteFailed));
  return {kSpoolOk, {}};
}

namespace {

// A null attribute gives an empty list, so callers can pass a lookup's result directly; values
// that are not strings are skipped.
std::vector<std::string> keywordsOf(ipp_attribute_t* attribute) {
  std::vector<std::string> values;
  for (int i = 0; attribute && i < libcups()->ippGetCount(attribute); ++i)
    if (const char* value = libcups()->ippGetString(attribute, i, nullptr))
      values.emplace_back(value);
  return values;
}

// False as well when the destination lacks the option: a printer that does not publish its state
// counts as accepting and not stopped.
bool optionIs(const cups_dest_t& dest, const char* name, std::string_view value) {
  const char* actual = libcups()->cupsGetOption(name, dest.num_options, dest.options);
  return actual && value == actual;
}

}  // namespace

PrinterInfo printerInfo(std::string_view printerName) {
  PrinterInfo info;
  const std::string printer = queueName(printerName);
  if (!libcups()) return info;
  cups_dest_t* dest = libcups()->cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (!dest) return info;
  info.found = true;
  info.accepting = !optionIs(*dest, "printer-is-accepting-jobs", "false");
  // 5 is "stopped" among the IPP printer-state values; options carry it as text.
  info.stopped = optionIs(*dest, "printer-state", "5");
  // Without this information the lists stay empty and takesQuality keeps its default, true.
  if (cups_dinfo_t* dinfo = libcups()->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    auto supported = [&](const char* name) {
      return libcups()->cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, name);
    };
    info.mediaSupported = keywordsOf(supported("media"));
    info.mediaSourceSupported = keywordsOf(supported("media-source"));
    if (ipp_attribute_t* qualities = supported("print-quality"))
      for (int i = 0; i < libcups()->ippGetCount(qualities); ++i)
        info.qualitySupported.push_back(libcups()->ippGetInteger(qualities, i));
    // Only a published attribute list can turn takesQuality off: with "copies" and "media" listed
    // and no supported qualities it becomes false, while one supported quality is enough to keep
    // it true.
    if (ipp_attribute_t* creation = supported("job-creation-attributes")) {
      auto names = keywordsOf(creation);
      info.takesQuality = !info.qualitySupported.empty() ||
                          std::ranges::find(names, "print-quality") != names.end();
    }
    if (ipp_attribute_t* media =
            libcups()->cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "media"))
      if (const char* name = libcups()->ippGetString(media, 0, nullptr)) info.mediaDefault = name;
    // The attributes read above belong to dinfo, so their strings had to be copied before this.
    libcups()->cupsFreeDestInfo(dinfo);
  }
  libcups()->cupsFreeDests(1, dest);
  return info;
}

}  // namespace folio::platform
