#pragma once
// The machine's printers: the CUPS destinations of the server libcups is pointed at
// (CUPS_SERVER, client.conf), and printer devices reached by a path. Names cross this boundary
// in Windows-1252, as the engine keeps its texts; CUPS itself speaks UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace folio::platform {

struct Printer {
  std::string name;
  std::string deviceUri;  // what the destination prints to, as the server shows it
};

// Every destination the server reports, in its order; empty when there is none or the server
// cannot be reached.
std::vector<Printer> localPrinters();

// The same, and when the list is empty because no server answered, the server that was tried
// ("localhost:631", or the socket's path), so that the user hears where to look.
struct PrinterList {
  std::vector<Printer> printers;
  std::string unreachableServer;  // "" when the server answered (or there is no libcups)
};
PrinterList listPrinters();

// "Las impresoras son: A, B" or "no hay impresoras instaladas", or the server that did not
// answer: what a user needs to read after a printer name that does not exist.
std::string printersSaid(const PrinterList& list);

// The default destination's name (LPDEST, PRINTER, lpoptions, the server's default), or "".
std::string defaultPrinter();

// Result codes of spoolRaw, as the engine reports them.
enum RawSpoolCode : int {
  kSpoolOk = 1,
  kSpoolBadArguments = -1,
  kSpoolNoPrinter = -2,   // no such destination, or the server cannot be reached
  kSpoolJobRefused = -3,  // the destination would not create the job
  kSpoolDocumentRefused = -4,
  kSpoolNoMemory = -5,
  kSpoolFileUnreadable = -6,
  kSpoolWriteFailed = -7,  // the server broke off the transfer or refused the finished job
  kSpoolNothingAccepted = -8,
};

struct SpoolResult {
  int code = kSpoolOk;
  std::string detail;  // CUPS' or the system's own words on a failure, UTF-8
};

// Sends `file` unchanged to `printer` as one raw job titled `title`, in blocks of 32768 bytes.
// Blanks in the printer name stand for the "_" of a CUPS queue name.
SpoolResult spoolRaw(std::string_view printer, const std::string& file, std::string_view title);

// A job attribute as CUPS options carry it ("media", "iso_a4_210x297mm").
struct JobOption {
  std::string name;
  std::string value;
};

// The same for a document of MIME type `format` (application/pdf) with job attributes; kSpoolOk
// only once the scheduler has accepted the whole job.
SpoolResult spoolDocument(std::string_view printer, const std::string& file, std::string_view title,
                          const char* format, const std::vector<JobOption>& options);

// What a destination says of itself, for a job that sets its properties. A list that the
// printer does not publish is empty: the scheduler then takes any value.
struct PrinterInfo {
  bool found = false;
  bool accepting = true;
  bool stopped = false;
  std::vector<std::string> mediaSupported;        // PWG names
  std::vector<std::string> mediaSourceSupported;  // keywords
  std::vector<int> qualitySupported;              // IPP print-quality enums
  bool takesQuality = true;                       // print-quality is a job attribute it accepts
  std::string mediaDefault;                       // PWG name, "" when unpublished
};
PrinterInfo printerInfo(std::string_view printer);

// The CUPS queue name of a printer name as the engine holds it (Windows-1252, blanks for "_").
std::string queueName(std::string_view printer);

}  // namespace folio::platform
