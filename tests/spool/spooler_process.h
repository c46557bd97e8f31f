#pragma once
// The program running as a spooler in the background, as a service manager starts it, and a
// named pipe standing in for an output device that records everything written to it.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace folio::spool::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A report of these lines, each ended by CR LF as DOS programs write them.
inline std::string reportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class SpoolerProcess {
 public:
  // Our environment plus `env`; stdin closed, stderr into `errFile`.
  SpoolerProcess(std::vector<std::string> args, const Environment& env,
                 const std::filesystem::path& workingDirectory, std::filesystem::path errFile);
  ~SpoolerProcess();  // kills a program still running
  SpoolerProcess(const SpoolerProcess&) = delete;
  SpoolerProcess& operator=(const SpoolerProcess&) = delete;

  // Exit status (128 + signal when killed by one), or nullopt while it still runs at `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  // Sends `signal`, then waits for the exit.
  std::optional<int> stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::string err() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path errFile_;
};

// A FIFO at `path` that is read as long as the object lives: writers open, write and close
// it as they would a printer device, and every byte is kept in arrival order.
class PipeRecorder {
 public:
  explicit PipeRecorder(std::filesystem::path path);
  ~PipeRecorder();
  PipeRecorder(const PipeRecorder&) = delete;
  PipeRecorder& operator=(const PipeRecorder&) = delete;

  std::string bytes() const;

 private:
  void read();

  std::filesystem::path path_;
  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string bytes_;
  std::thread thread_;
};

// Reports when a program opens a file in `folder` (inotify): the spooler opens a report
// exactly when it starts to print it, and a DOS print job opens its print file again, once it
// has written it, exactly when it starts to copy it to the port.
class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& folder);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // True once `name` has been opened, false if not within `timeout`.
  bool waitFor(const std::string& name, std::chrono::milliseconds timeout);
  // True once a file whose name ends in `suffix` is opened after such a file was closed from
  // writing, false if not within `timeout`.
  bool waitForReopening(std::string_view suffix, std::chrono::milliseconds timeout);

 private:
  // Reads the events until `match` takes one (its mask and file name).
  bool waitForEvent(const std::function<bool(std::uint32_t, std::string_view)>& match,
                    std::chrono::milliseconds timeout);

  int fd_ = -1;
};

// Polls `done` until it holds or `timeout` has passed; returns its last answer.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace folio::spool::testing
