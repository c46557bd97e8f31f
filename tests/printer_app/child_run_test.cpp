// The child a job runs: the job's thread only waits, a cancelled job's child ends, and the
// child gets none of the server's descriptors.
#include "printer_app/child_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "platform/fd.h"

namespace folio::printer_app {
namespace {

using Clock = std::chrono::steady_clock;

TEST(JobChild, ACancelledJobsChildEndsWithSigterm) {
  platform::Fd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const auto start = Clock::now();
  ChildRun run;
  run.program = "/bin/sleep";
  run.args = {"60"};
  run.stdinFd = input.get();
  run.cancelled = [start] { return Clock::now() - start > std::chrono::milliseconds(300); };
  const ChildOutcome outcome = runChild(run);
  ASSERT_TRUE(outcome.started) << outcome.error;
  EXPECT_EQ(outcome.status, 128 + SIGTERM);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST(JobChild, GetsTheJobAsStdinAndNoneOfTheServersDescriptors) {
  // A descriptor the server left open across exec, as a listening socket of a library may be.
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 3);
  char path[] = "/tmp/folioprn-child-XXXXXX";
  platform::Fd job(::mkstemp(path));
  ::unlink(path);
  ASSERT_EQ(::write(job.get(), "INFORME\n", 8), 8);
  ::lseek(job.get(), 0, SEEK_SET);

  ChildRun run;
  run.program = "/bin/ls";
  run.args = {"/proc/self/fd"};
  run.stdinFd = job.get();
  const ChildOutcome fds = runChild(run);
  ASSERT_TRUE(fds.started);
  EXPECT_EQ(fds.status, 0);
  for (const std::string& line : fds.lines)
    EXPECT_TRUE(line == "0" || line == "1" || line == "2" || line == "3")  // 3: ls's own
        << "descriptor " << line << " reached the child";
  ::close(leaked);

  ::lseek(job.get(), 0, SEEK_SET);
  run.program = "/bin/cat";
  run.args = {};
  run.extraEnvironment = {"FOLIOPRN_HEADLESS=1"};
  const ChildOutcome cat = runChild(run);
  ASSERT_EQ(cat.lines.size(), 1u);
  EXPECT_EQ(cat.lines[0], "INFORME");

  run.program = "/usr/bin/env";
  const ChildOutcome env = runChild(run);
  size_t headless = 0;
  for (const std::string& line : env.lines) headless += line == "FOLIOPRN_HEADLESS=1";
  EXPECT_EQ(headless, 1u);

  run.program = "/no/such/program";
  const ChildOutcome missing = runChild(run);
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.empty());
}

}  // namespace
}  // namespace folio::printer_app
