#include "platform/open_file.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace folio::platform {

bool openWithAssociatedProgram(const std::string& path) {
  // xdg-open takes a leading "-" for one of its options; "./" keeps such a name a file name.
  std::string argument = path.starts_with('-') ? "./" + path : path;
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace folio::platform
