#pragma once
// Servers and tools the tests start and stop themselves.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::testing {

// Starts `argv` (argv[0] a full path) with stdout and stderr into the file `output`; the child
// dies with the test process, so a crashed test leaves no server behind. Throws when it cannot.
pid_t spawnLogged(const std::vector<std::string>& argv, const std::string& output);

// The exit status of `pid`, or nullopt while it still runs after `timeout`.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout);

// SIGTERM, then SIGKILL when it has not gone within `grace`; reaps it either way.
void stopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(10));

// A child of `parent` whose command name (as /proc/PID/stat shows it, "soffice.bin") is
// `command`; -1 when there is none.
pid_t childNamed(pid_t parent, std::string_view command);

}  // namespace folio::testing
