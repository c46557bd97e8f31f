#pragma once
// The printer application as its tests run it: `folioprn-printer-app server` on a free port,
// with a state folder, a spool root and a socket folder of its own, stopped with the object;
// its sub-commands and ipptool pointed at it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::printer_app::testing {

using folio::testing::ProgramResult;

class PrinterAppServer {
 public:
  // `serverOptions`: more -o settings of the server ("auth-service=...").
  explicit PrinterAppServer(const std::vector<std::string>& serverOptions = {});
  ~PrinterAppServer();
  PrinterAppServer(const PrinterAppServer&) = delete;
  PrinterAppServer& operator=(const PrinterAppServer&) = delete;

  // Stops the server and starts it again on the same port, state and spool root.
  void restart();

  int port() const { return port_; }
  const std::filesystem::path& spoolRoot() const { return spool_; }
  const std::filesystem::path& stateFolder() const { return state_; }
  std::string log() const;

  // ipp://localhost:PORT/ipp/print/NAME; or, with `loopback` false, ipps:// at this machine's
  // network address when it has one, as another computer sees the printer (PAPPL describes
  // itself to a loopback client with fewer URIs than security schemes, and asks a client that
  // is not local to speak TLS).
  std::string printerUri(const std::string& name, bool loopback = true) const;

  // The program's sub-command with the server's environment ("add", "-d", ...).
  ProgramResult command(const std::vector<std::string>& args) const;
  void addPrinter(const std::string& name, const std::string& driver,
                  const std::vector<std::string>& options = {}) const;

  // ipptool -t with the given -d variables and -f file.
  ProgramResult ipptool(const std::string& uri, const std::string& testFile,
                        const std::map<std::string, std::string>& variables = {},
                        const std::string& file = "") const;

  // Print-Job of `file` in `format`; the job's id.
  int printJob(const std::string& printer, const std::filesystem::path& file,
               const std::string& format, const std::string& title = "informe") const;
  // The job's attributes once it is completed, aborted or canceled (name -> value, as ipptool
  // displays them).
  std::map<std::string, std::string> finishedJob(
      const std::string& printer, int id,
      std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

 private:
  std::vector<std::pair<std::string, std::string>> environment() const;
  void start();
  void waitUntilListening() const;

  folio::testing::TempDir dir_;
  std::filesystem::path state_, spool_, sockets_;
  int port_ = 0;
  std::vector<std::string> serverOptions_;
  pid_t pid_ = -1;
};

// Every file under `folder`, recursively.
std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder);

}  // namespace folio::printer_app::testing
