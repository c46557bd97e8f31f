// Standard input read as a report: the input, after two bytes that give the bound and one that
// says after how many waits the reader is told to stop (0: never), goes through a pipe. What is
// copied is always the report's beginning, never past its first NUL nor past the bound, and all
// of it when nothing stopped it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/stdin_report.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kMostInput = 60000;  // within a pipe's buffer: written before it is read

std::string contentOf(int fd) {
  std::string content;
  char block[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
    content.append(block, static_cast<std::size_t>(n));
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace folio;
  fuzz::Input input(data, size);
  const std::uint64_t limit = input.take() | (input.take() << 8);
  const unsigned stopAfter = input.take();
  const std::string_view bytes = input.rest().substr(0, kMostInput);

  int ends[2];
  if (::pipe(ends) != 0) std::abort();
  if (!bytes.empty() &&
      ::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(ends[1]);
  const int output = ::memfd_create("copy", MFD_CLOEXEC);
  if (output < 0) std::abort();
  unsigned waits = 0;
  const app::ReportCopy copy = app::copyReport(
      ends[0], output, limit, [&] { return stopAfter == 0 || ++waits < stopAfter; });
  ::close(ends[0]);
  const std::string copied = contentOf(output);
  ::close(output);

  const std::string_view report = bytes.substr(0, bytes.find('\0'));
  if (copied.size() != copy.bytes || !report.starts_with(copied) || copied.size() > limit)
    std::abort();
  if (copy.stop == app::CopyStop::Complete && copied != report) std::abort();
  if (copy.stop == app::CopyStop::TooLarge && report.size() <= limit) std::abort();
  if (copy.stop == app::CopyStop::ReadFailed || copy.stop == app::CopyStop::WriteFailed)
    std::abort();
  return 0;
}
