#pragma once
// A real CUPS scheduler for the tests: cupsd started in a folder of its own, listening only on
// a socket there, with CUPS_SERVER and libcups pointed at it while it runs, and stopped (with
// everything it spooled) when the object goes. AppSocket "printers" record what they receive.
//
// Needs the Debian packages cups-daemon and cups-client (cupsd, lpadmin, cupsreject); without
// them the constructor throws, so the test fails and says what to install.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace folio::testing {

// A printer on the AppSocket protocol (what CUPS' socket backend speaks): it accepts on
// 127.0.0.1 and keeps the bytes of each connection as one job.
class SocketPrinter {
 public:
  SocketPrinter();
  ~SocketPrinter();
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;

  int port() const { return port_; }
  std::string deviceUri() const;  // socket://127.0.0.1:PORT/?snmp=false

  // The bytes of the next job once the sender has finished it; nullopt after `timeout`.
  std::optional<std::string> nextJob(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // No further job arrives within `quiet`.
  bool idle(std::chrono::milliseconds quiet = std::chrono::milliseconds(1500));

 private:
  void serve();

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> jobs_;
  std::thread thread_;
};

// What a test adds to the scheduler: backends of its own (a scheme and the program, beside
// CUPS' own backends) and settings for the environment of every backend (SetEnv).
struct CupsdExtras {
  std::vector<std::pair<std::string, std::string>> backends;
  std::vector<std::pair<std::string, std::string>> environment;
  std::string logLevel = "info";
};

class PrivateCupsd {
 public:
  explicit PrivateCupsd(CupsdExtras extras = {});
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  const std::string& socketPath() const { return socket_; }

  void addQueue(std::string_view name, std::string_view deviceUri);  // enabled, accepting
  void setDefault(std::string_view name);
  void rejectJobs(std::string_view name);  // the queue refuses every new job
  void stopQueue(std::string_view name);   // jobs are taken but wait in the queue
  void removeQueue(std::string_view name);

  std::string errorLog() const;
  // The lines of the error log about job `id`, once the scheduler has finished it (or after
  // `timeout`, as far as they go).
  std::string finishedJobLog(int id,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

 private:
  void writeConfiguration();
  std::string serverBin() const;
  void waitUntilListening();
  void run(const std::vector<std::string>& command);
  void stop();
  std::filesystem::path file(std::string_view name) const { return dir_ / name; }
  void write(std::string_view name, const std::string& text) const;

  // Under /tmp whatever TMPDIR says: run as root, cupsd's backends run as user lp, and every
  // folder above the spool must let them through.
  std::filesystem::path dir_;
  CupsdExtras extras_;
  std::string socket_;
  int pid_ = -1;
  std::optional<std::string> previousServer_;
};

}  // namespace folio::testing
