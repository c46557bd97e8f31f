#pragma once
// The office program run as a child of ours: headless, with a private user profile in a temp
// folder that goes with it, listening on a pipe of a unique name. It is killed with us if we
// die, so no office is left behind.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/temp_file.h"

namespace folio::office {

// The office program to run: FOLIOPRN_OFFICE when set, else "soffice" on PATH, else the Debian
// location. The office binary beside a launcher script is run directly, so that the process
// we watch and end is the office itself. A failure saying why when there is no such program.
Result<std::string> officeProgram();

class OfficeProcess {
 public:
  // Starts `program`; a failure saying why when the profile folder or the process could not be
  // made.
  static Result<std::unique_ptr<OfficeProcess>> start(const std::string& program);
  ~OfficeProcess();  // end()
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  const std::string& pipeName() const { return pipeName_; }

  bool running();
  // Once running() turned false: whether the office ended asking to be started again, as it
  // does once on a new profile; restart() then starts it again.
  bool restartAsked() const;
  Status restart();
  // How it ended, in words, once running() has turned false.
  std::string howItEnded() const;

  // SIGTERM, a short wait, then SIGKILL; the profile folder is removed.
  void end();

 private:
  OfficeProcess(std::string program, std::unique_ptr<platform::PrivateFolder> profile,
                std::string pipeName);
  Status spawn();

  std::string program_;
  std::unique_ptr<platform::PrivateFolder> profile_;
  std::string pipeName_;
  pid_t pid_ = -1;
  int status_ = 0;  // waitpid's, once ended
};

}  // namespace folio::office
