/*
 * Runs the printer application as a child process and drives it from outside, through its own
 * sub-commands and through ipptool. Construction picks a port, makes the folders, starts the
 * process and returns once the server answers. The server at its start and the sub-commands later
 * get the same environment list, which is how they meet in one socket folder. printJob gives back
 * a job id as soon as the job is taken in, and finishedJob polls that id until a final state. A
 * start, a printer or a job that fails comes out as an exception carrying the programs' output.
 */
#include "printer_app/printer_app_server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/child_process.h"

namespace folio::printer_app::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Binds to port 0 on loopback, which makes the system choose an unused port, and reads the choice
// back with getsockname. The socket is closed before returning because the server has to bind that
// number itself.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no free port");
  ::close(fd);
  // The port comes back in network byte order: 8080 is stored as bytes 1F 90, which a
  // little-endian machine would read as 36895 without the conversion.
  return ntohs(address.sin_port);
}

// The first IPv4 address of this machine that is not loopback, or "".
std::string networkAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return "";
  std::string found;
  for (ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test has to come before the
    // family is read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr);
    if (ntohl(address->sin_addr.s_addr) >> 24 == 127) continue;
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    found = text;
  }
  ::freeifaddrs(list);
  return found;
}

// Asks for a job's state and what ipptool shows of it.
constexpr const char* kJobStateTest = FOLIOPRN_SOURCE_DIR "/tests/printer_app/job_state.test";

}  // namespace

// Members are initialised in the order the class declares them: dir_ comes first, so its path is
// ready for the three folders.
PrinterAppServer::PrinterAppServer(const std::vector<std::string>& serverOptions)
    : state_(dir_.path() / "state"),
      spool_(dir_.path() / "spool"),
      sockets_(dir_.path() / "run"),
      port_(freePort()),
      serverOptions_(serverOptions) {
  for (const fs::path& folder : {state_, spool_, sockets_}) fs::create_directories(folder);
  start();
}

void PrinterAppServer::start() {
  std::vector<std::string> argv = {FOLIOPRN_PRINTER_APP,
                                   "server",
                                   "-o",
                                   "server-port=" + std::to_string(port_),
                                   "-o",
                                   "log-level=debug",
                                   "-o",
                                   "log-file=" + (dir_.path() / "log").string(),
                                   "-o",
                                   "admin-group=root"};
  // Each extra setting gets an -o of its own, after the fixed ones.
  for (const std::string& option : serverOptions_) argv.insert(argv.end(), {"-o", option});
  // spawnLogged passes our environment on: the server's settings go in for the start only.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] : environment()) {
    const char* old = std::getenv(name.c_str());
    // An empty string stands for "was not set": the loop after the spawn removes such a variable
    // instead of restoring it.
    saved.emplace_back(name, old ? old : "");
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  pid_ = folio::testing::spawnLogged(argv, (dir_.path() / "server.out").string());
  for (const auto& [name, value] : saved)
    value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
  // Callers may use the port and the sub-commands right after start returns, so it blocks here
  // until both work.
  waitUntilListening();
}

void PrinterAppServer::restart() {
  // port_, state_ and spool_ are left alone, so the new process finds the printers and the job
  // numbers of the old one.
  folio::testing::stopProcess(pid_);
  // Should start throw before it has a new process, the destructor must not stop the old one a
  // second time.
  pid_ = -1;
  start();
}

PrinterAppServer::~PrinterAppServer() {
  if (pid_ > 0) folio::testing::stopProcess(pid_);
}

std::vector<std::pair<std::string, std::string>> PrinterAppServer::environment() const {
  // As root the sub-commands find the server's socket in SNAP_COMMON, as another user in TMPDIR.
  return {{"FOLIOPRN_STATE_DIR", state_.string()},
          {"FOLIOPRN_SPOOL_ROOT", spool_.string()},
          {"TMPDIR", sockets_.string()},
          {"SNAP_COMMON", sockets_.string()}};
}

std::string PrinterAppServer::log() const {
  return folio::testing::readFile(dir_.path() / "log") + "\n--- stdout/stderr:\n" +
         folio::testing::readFile(dir_.path() / "server.out");
}

std::string PrinterAppServer::printerUri(const std::string& name, bool loopback) const {
  const std::string host = loopback ? "" : networkAddress();
  return (host.empty() ? "ipp://localhost" : "ipps://" + host) + ":" + std::to_string(port_) +
         "/ipp/print/" + name;
}

void PrinterAppServer::waitUntilListening() const {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    // A socket whose connect failed is not reused: each attempt opens a new one.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    // The open port serves IPP clients, but the sub-commands go through this socket file, so both
    // must be there before addPrinter can work.
    if (up && fs::exists(sockets_ / "folioprn-printer-app.sock")) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw std::runtime_error("the printer application did not start:\n" + log());
}

// A failing sub-command does not throw here; the caller looks at the status. addPrinter turns a
// non-zero one into an exception.
ProgramResult PrinterAppServer::command(const std::vector<std::string>& args) const {
  return folio::testing::runProgram({FOLIOPRN_PRINTER_APP, args, environment()});
}

void PrinterAppServer::addPrinter(const std::string& name, const std::string& driver,
                                  const std::vector<std::string>& options) const {
  std::vector<std::string> args = {"add", "-d", name, "-m", driver, "-v", "folioprn://documents"};
  for (const std::string& option : options) args.insert(args.end(), {"-o", option});
  const ProgramResult result = command(args);
  if (result.status != 0)
    throw std::runtime_error("add " + name + " failed: " + result.out + result.err + log());
}

// Options go before the URI and the test file. The status is left to the caller, since a
// conformance run with failed tests is still a result to read.
ProgramResult PrinterAppServer::ipptool(const std::string& uri, const std::string& testFile,
                                        const std::map<std::string, std::string>& variables,
                                        const std::string& file) const {
  std::vector<std::string> args = {"-t"};
  for (const auto& [name, value] : variables) args.insert(args.end(), {"-d", name + "=" + value});
  if (!file.empty()) args.insert(args.end(), {"-f", file});
  args.insert(args.end(), {uri, testFile});
  return folio::testing::runProgram({"/usr/bin/ipptool", args, {}, "", std::chrono::minutes(3)});
}

int PrinterAppServer::printJob(const std::string& printer, const fs::path& file,
                               const std::string& format, const std::string& title) const {
  const ProgramResult result =
      ipptool(printerUri(printer), FOLIOPRN_SOURCE_DIR "/tests/printer_app/print_job.test",
              {{"format", format}, {"title", title}}, file.string());
  std::smatch id;
  // The status is tested first; the search then fills `id` as a side effect. "job-id (integer) =
  // 17" in the output gives 17.
  if (result.status != 0 ||
      !std::regex_search(result.out, id, std::regex("job-id \\(integer\\) = (\\d+)")))
    throw std::runtime_error("Print-Job failed: " + result.out + result.err);
  return std::stoi(id[1]);
}

std::map<std::string, std::string> PrinterAppServer::finishedJob(
    const std::string& printer, int id, std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  std::map<std::string, std::string> attributes;
  while (Clock::now() < deadline) {
    const ProgramResult result =
        ipptool(printerUri(printer), kJobStateTest, {{"job_id", std::to_string(id)}});
    // Each poll starts empty, so an attribute that the latest answer lacks is not carried over
    // from an earlier one.
    attributes.clear();
    // A row such as "    job-state (enum) = completed" becomes job-state -> completed; rows of
    // another shape are skipped.
    const std::regex line("^\\s+([a-z-]+) \\([^)]*\\) = (.*)$");
    std::istringstream rows(result.out);
    std::string row;
    while (std::getline(rows, row)) {
      std::smatch match;
      if (std::regex_match(row, match, line)) attributes[match[1]] = match[2];
    }
    // A missing job-state reads as "", so an ipptool run that failed counts as "not finished yet"
    // and is tried again until the deadline.
    const std::string state = attributes["job-state"];
    if (state == "completed" || state == "aborted" || state == "canceled") return attributes;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw std::runtime_error("job " + std::to_string(id) + " did not finish:\n" + log());
}

// The order is whatever the directory iteration gives, so callers should not rely on it. A folder
// that does not exist throws rather than giving an empty list.
std::vector<fs::path> filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

}  // namespace folio::printer_app::testing
